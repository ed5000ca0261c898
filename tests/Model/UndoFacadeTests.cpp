// Property-change undo through the facade: edit brackets and undoable writes register one
// command per edit on the current undo manager; levels nest undo managers.
#include "ModelFixtures.h"

#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/UndoManager.h"

#include <gtest/gtest.h>

using fw::Point;

namespace {
// Restores the recorded values and registers the opposite change.
class RestoreCommand : public fw::Object {
    FW_OBJECT(RestoreCommand, fw::Object)
public:
    UndoFacade* facade = nullptr;
    fw::Ref<fw::Array> descs;
    QString name;
    void execute()
    {
        auto redo = fw::make<fw::Array>();
        for (const fw::Value& d : *descs) {
            fw::Dictionary* desc = d.toDictionary();
            auto* s = desc->objectForKey("object").as<Selectable>();
            const QString key = desc->objectForKey("key").toString();
            redo->addObject(fw::Value(fw::Dictionary::create(
                {{"object", fw::Value(s)}, {"key", key}, {"value", s->properties()->objectForKey(key)}})));
            s->setValueForKeyPath(desc->objectForKey("value"), "properties." + key);
        }
        facade->_registerRetainedCommand(make(facade, name, redo));
    }
    static fw::Ref<fw::Object> make(UndoFacade* f, const QString& n, const fw::Ref<fw::Array>& d)
    {
        auto c = fw::make<RestoreCommand>();
        c->facade = f;
        c->name = n;
        c->descs = d;
        f->currentUndoManager()->setActionName(n);
        return c;
    }
};

class LevelTarget : public fw::Object, public IUndoLevelOwner {
    FW_OBJECT(LevelTarget, fw::Object)
public:
    void undoCommandCountChanged() override { ++told; }
    int told = 0;
};

struct UndoFixture : ::testing::Test {
    Plan plan;
    fw::Ref<fw::UndoManager> documentUndo = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();

    void SetUp() override
    {
        facade->initWithUndoManager(documentUndo.get());
        documentServices.facade = facade.get();
    }

    // The document answers this facade; records and commands are the restoring kind above.
    struct Document final : IDocumentServices {
        UndoFacade* facade = nullptr;
        UndoFacade* undoFacade(DocumentHandle*) override { return facade; }
        fw::UndoManager* undoManager(DocumentHandle* d) override { return absent().undoManager(d); }
        void beginDelayRelease(DocumentHandle*) override {}
        void endDelayRelease(DocumentHandle*) override {}
        void deleteSelection(DocumentHandle* d, AccessorServices* a) override { absent().deleteSelection(d, a); }
        void showInspectorContainer(DocumentHandle* d, Selectable* s) override { absent().showInspectorContainer(d, s); }
        CompositeMConfigIDMappingCache* compositeMConfigIDMappingCache(DocumentHandle* d) override
        {
            return absent().compositeMConfigIDMappingCache(d);
        }
    };
    struct Records final : IPropertyUndoRecords {
        fw::Ref<fw::Object> makeSelectablePropertiesDesc(Selectable* s, const QString& key) override
        {
            return fw::Ref<fw::Object>(fw::Dictionary::create(
                {{"object", fw::Value(s)}, {"key", key}, {"value", s->properties()->objectForKey(key)}}));
        }
    };
    struct Commands final : IUndoCommands {
        fw::Ref<fw::Object> makeChangePropertiesCommand(UndoFacade* f, const QString& name, AccessorServices*,
                                                        const fw::Ref<fw::Array>& descs, bool, int, int) override
        {
            return RestoreCommand::make(f, name, descs);
        }
    };
    Document documentServices;
    Records records;
    Commands commands;
    fw::Seam<IDocumentServices>::Scope documentInstalled{&documentServices};
    fw::Seam<IPropertyUndoRecords>::Scope recordsInstalled{&records};
    fw::Seam<IUndoCommands>::Scope commandsInstalled{&commands};
};
}  // namespace

static void setupRestoreCommand(fw::Class& c)
{
    c.addMethod("execute:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<RestoreCommand*>(o)->execute();
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(RestoreCommand, fw::Object, fw::NotArchivable, setupRestoreCommand)
FW_DEFINE_CLASS(LevelTarget, fw::Object, fw::NotArchivable)

TEST_F(UndoFixture, UndoingARotationEditRestoresTheOriginToo)
{
    plan.a->setUIPropertiesForKey("rotation");
    plan.accessor.SetSelection(plan.a.get());
    fw::LogCapture quiet;
    plan.a->editDidBeginForKey("rotation", &plan.accessor);
    plan.a->setValueForKeyPath(45.0f, "properties.rotation");
    plan.a->setValueForKeyPath(Point(90, 95), "properties.origin");
    plan.a->editDidEndForKey("rotation", &plan.accessor);
    documentUndo->endEventGroup();
    ASSERT_TRUE(documentUndo->canUndo());
    EXPECT_EQ(documentUndo->undoCount(), 1);

    documentUndo->undo();
    EXPECT_FLOAT_EQ(plan.a->rotation(), 0);
    EXPECT_EQ(plan.a->origin(), Point(100, 100));
    ASSERT_TRUE(documentUndo->canRedo());
    documentUndo->redo();
    EXPECT_FLOAT_EQ(plan.a->rotation(), 45);
    EXPECT_EQ(plan.a->origin(), Point(90, 95));
}

TEST_F(UndoFixture, UndoableWriteRegistersOnlyWithAnEditorTitle)
{
    plan.a->setUIPropertiesForKey("name");
    plan.a->properties()->setObject(QString("old"), "name");
    fw::LogCapture quiet;
    plan.a->gboUndoSupportSetPropertyValue(QString("new"), "name", &plan.accessor, false);
    documentUndo->endEventGroup();
    EXPECT_EQ(documentUndo->undoCount(), 1);
    plan.a->gboUndoSupportSetPropertyValue(3, "untitled", &plan.accessor, false);
    documentUndo->endEventGroup();
    EXPECT_EQ(documentUndo->undoCount(), 1);
    documentUndo->undo();
    EXPECT_EQ(plan.a->stringForPropertyKey("name"), QString("old"));
}

TEST_F(UndoFixture, LevelsNestUndoManagers)
{
    auto target = fw::make<LevelTarget>();
    facade->incrementUndoLevel(target.get());
    EXPECT_EQ(facade->undoLevel(), 1);
    fw::UndoManager* inner = facade->currentUndoManager();
    EXPECT_NE(inner, documentUndo.get());
    plan.a->setUIPropertiesForKey("name");
    fw::LogCapture quiet;
    plan.a->gboUndoSupportSetPropertyValue(QString("panel"), "name", &plan.accessor, false);
    EXPECT_EQ(target->told, 1);
    inner->endEventGroup();
    EXPECT_TRUE(inner->canUndo());
    EXPECT_FALSE(documentUndo->canUndo());
    facade->decrementUndoLevel();
    EXPECT_EQ(facade->currentUndoManager(), documentUndo.get());
    fw::LogCapture log;
    facade->decrementUndoLevel();
    EXPECT_TRUE(log.contains("-[UndoFacade _popFromUMStack] - stackElement == NULL"));
}
