/*
 * Turns a loaded model and the user's settings into a library entry of the document. importPath
 * works in a fixed order: copy the model, copy its textures, write the copied names into the
 * materials' configurations, finalise the temporary ones, write the template, then register it.
 * modelCopied and templateWritten open the next stage, and replaceMap leads from a temporary
 * configuration's ID to its final one. A failed copy or template leaves its flag false, so control
 * falls through to the shared cleanup at the end. prepareUndo is a separate step that takes the
 * entry and the IDs collected in finalConfigIDs.
 */
#include "Classes/Panels/Import/ImportOperation.h"

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Templates/TemplateObjectNode.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibDataMaterialMappings.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Panels/Import/ImportFiles.h"
#include "Classes/Panels/Import/ImportMaterialMappings.h"
#include "Classes/Panels/Import/ImportSelection.h"
#include "Classes/Panels/Import/ImportXMLBuilder.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {
const char* const kOperation = "+[ImportOperation importPath:fileName:selection:options:scene:accessor:]";

// Where the reader found a material's texture file (empty: nowhere).
QString textureSource(const Material& m, IMaterialDocument* document)
{
    return m.texture.path.GetCompletePath(document ? document->pathDocument() : nullptr);
}
}  // namespace

LibData* ImportOperation::importPath(const QString& modelPath, const QString& confirmedFolder, const QString& fileName,
                                     std::unique_ptr<ImportSelection>& selection, const ImportOptions* options,
                                     IMaterialDocument* document, AccessorDoc* accessor, QStringList* finalConfigIDs)
{
    if (!document) {
        fw::logf("%s - %@ == NULL", kOperation, "pAccessor.document");
        return nullptr;
    }
    const QString importModels = MaterialPaths::importModelsPathFromBundlePath(document->currentBundlePath());
    const QString name = ImportNameUtils::getNewImportName(fileName, importModels);
    // One name serves the folder, the model and the template: chair.dae imported as "Chair" gives
    // the folder Chair[hash] with Chair[hash].dae and Chair[hash].xml inside.
    const QString modelFileName = name + QLatin1Char('.') + QFileInfo(modelPath).suffix();
    const QString folder = ImportNameUtils::modelFolderPath(importModels, name);
    // The same folder in a second notation: folder is the path the files are written to here,
    // while this prefixed form goes to the finalised configurations and the library factory.
    const QString incompleteFolder = QStringLiteral("DocImportModels:") + name;
    const QString incompleteTemplate = incompleteFolder + QLatin1Char('/') + name + QStringLiteral(".xml");
    MaterialConfig* table = document->materialConfig();

    ImportMaterialMappings mappings;
    // The model's materials by name → the refs of the final configurations they became, as the
    // template maps them; every configured material must have one for the library entry to take
    // the model read here.
    LibDataMaterialMappings finalMaterials(std::nullopt, QStringLiteral("ImportOperation::importPath"));
    // Starts as true, so a model without configured materials can still be handed over.
    bool allMaterialsFinal = true;
    bool modelCopied = false;
    // root ends up null for a missing selection, a missing resource or a model without polygons.
    // These cases skip the copy and run on to the common end instead of returning here, so that an
    // open selection is still closed.
    ObjectRootResource* root = selection ? selection->root() : nullptr;
    if (!selection)
        fw::logf("%s - %@ == NULL", kOperation, "pSelection");
    else if (!root)
        fw::logf("%s - %@ == NULL", kOperation, "modelResource");
    // A file that reads but places no geometry would become a library model nobody sees.
    if (root && selection->measures.polygonCount == 0) {
        fw::logf("%s - %@ : %@", kOperation, "model without geometry", modelPath);
        root = nullptr;
    }
    // An empty folder means the name would leave the import folder, so this is tested before
    // anything is created.
    if (root && !folder.isEmpty() && ImportCopyUtils::createFolder(folder)) {
        modelCopied = ImportCopyUtils::copyModel(folder + QLatin1Char('/') + modelFileName, modelPath);
    }
    if (modelCopied) {
        pilMutableArray<MaterialNodeResource*> nodes;
        root->CollectMaterialNodes(nodes);

        QStringList sources;
        for (MaterialNodeResource* node : nodes)
            if (node->GetMaterial() && node->GetMaterial()->HasTexture())
                sources << textureSource(*node->GetMaterial(), document);
        // A texture whose file was not found gives an empty path, which must not reach the copy.
        sources.removeAll(QString());
        // The result is keyed by source path, so the loop below has to build its key with the same
        // textureSource call.
        const QHash<QString, QString> copied = ImportCopyUtils::copyModelTextures(folder, sources, confirmedFolder);
        // A configuration points at the file its texture was copied to, or at none (also one whose
        // texture was named but not found: it must not name a copy that was never made).
        for (MaterialNodeResource* node : nodes) {
            const SmartPointer<Material>& m = node->GetMaterial();
            if (!m || !m->GetConfig())
                continue;
            // QHash::value gives an empty string for a source that was not copied, which clears
            // the property. With two images called wood.png from different folders, each
            // configuration gets the name its own source received, wood.png or "wood (2).png".
            m->GetConfig()->setValueForKeyPath(m->HasTexture() ? copied.value(textureSource(*m, document)) : QString(),
                                               QStringLiteral("properties.relativeTexturePath"));
        }

        // Comes after the texture names are set, so that the configurations already carry them
        // when they are finalised. Another kind of model, or a document without a table, leaves
        // this map empty, and replaceMap with it.
        std::map<QString, MConfig*> temporaries;
        if (auto* collada = dynamic_cast<ModelResource_Collada*>(selection->resource()); collada && table)
            temporaries = collada->TakeTemporaryConfigs(table);
        QHash<QString, QString> replaceMap;
        for (const auto& [id, temporary] : temporaries)
            if (MConfig* final =
                    table->finalizeColladaTemporaryConfigWithFinalConfig(temporary, incompleteFolder, replaceMap, accessor);
                final && finalConfigIDs)
                *finalConfigIDs << final->configID();
        // Every material that became a final configuration is mapped to it, textured or not: so
        // the library model shows the configurations, and an undo of the import takes them all.
        for (MaterialNodeResource* node : nodes) {
            const SmartPointer<Material>& m = node->GetMaterial();
            if (!m || !m->GetConfig())
                continue;
            // The material still refers to its temporary configuration, whose ID is the key. One
            // material without a replacement clears allMaterialsFinal: the import goes on, but the
            // library entry is not handed the model read here.
            const QString finalID = replaceMap.value(m->GetConfig()->configID());
            if (finalID.isEmpty()) {
                fw::logf("%s - %@ == NULL", kOperation, "newConfigID");
                allMaterialsFinal = false;
                continue;
            }
            // table cannot be null at this point: replaceMap is filled only while finalising
            // temporaries, and those are taken only when there is a table.
            MConfig* final = table->configForID(finalID);
            if (!final) {
                fw::logf("%s - %@ == NULL", kOperation, "config");
                allMaterialsFinal = false;
                continue;
            }
            mappings.AddImport(final->ref().toInt(), node->GetMaterialName(), final->name());
            finalMaterials.AddEntry(node->GetMaterialName(), node->GetMaterialName(), final->ref().toInt());
        }
    }
    if (!options) {
        fw::logf("%s - %@ == NULL", kOperation, "pOptions");
        if (selection)
            selection->Close(document);
        selection.reset();
        return nullptr;
    }

    ImportContext context;
    if (selection) {
        // World axes 1, 2 and 3 give width, height and depth in centimetres. An unturned model 2 m
        // wide with a factor of 0.5 gives a width of 100.
        context.width = float(ImportMath::ImportWorldSize(selection->measures, *options, 1));
        context.height = float(ImportMath::ImportWorldSize(selection->measures, *options, 2));
        context.depth = float(ImportMath::ImportWorldSize(selection->measures, *options, 3));
    }
    context.rotX = options->rotX, context.rotY = options->rotY, context.rotZ = options->rotZ;
    context.mirrorX = options->mirrorX, context.mirrorY = options->mirrorY, context.mirrorZ = options->mirrorZ;
    context.transformFix = fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("importDialogTransformFix")) != 0;
    context.needsRootMaterial = !selection || selection->measures.needsRootMaterial;

    bool templateWritten = false;
    if (modelCopied) {
        const fw::Ref<fw::XMLDocument> doc =
            ImportXMLBuilder::shared().createFinalXMLDocWithName(name, modelFileName, mappings, context);
        QString error;
        // A missing XML document and a failed write both leave the flag false, which leads to the
        // removal of the copied folder below.
        templateWritten = doc && doc->writeToFile(folder + QLatin1Char('/') + name + QStringLiteral(".xml"), &error);
        if (doc && !templateWritten)
            fw::logf("%s - %@ : %@", kOperation, "error", error);
    }

    // A library entry needs the model and its template in the package. A Collada model read
    // here is handed to it (read once); the package's copy is read by every later entry.
    LibData* made = nullptr;
    // templateWritten implies modelCopied, and that implies a root and so a selection, which is
    // why selection is used below without a test.
    if (templateWritten)
        if (LibDataFactory* factory = document->libDataFactory()) {
            TemplateModelHandOver model;
            model.path = incompleteFolder + QLatin1Char('/') + modelFileName;
            // The cast gives null for other kinds of model, and then nothing is handed over. The
            // resource is reached through the selection, so registering has to come before Close
            // and reset.
            model.resource = dynamic_cast<ModelResource_Collada*>(selection->resource());
            model.materials = &finalMaterials;
            // The hand-over points at locals of this function, so its addresses are valid for this
            // call only.
            made = factory->addImportWithIncompletePath(incompleteTemplate,
                                                        model.resource && allMaterialsFinal ? &model : nullptr);
        }

    if (selection)
        selection->Close(document);
    selection.reset();
    // Finalising should have used up the temporaries; one left over is logged and does not stop
    // the import.
    if (table && table->containsTemporaryConfigs())
        fw::logf("%s - %@ : %i", kOperation, "MATERIAL CONFIG SHOULDN'T CONTAIN TEMPORARY CONFIGS",
                 table->temporaryConfigCount());

    // Reached with a missing selection, a failed copy or a failed template write, so that no
    // half-filled model folder stays in the package. The empty test guards removeRecursively,
    // since a QDir made from an empty path stands for the current directory.
    if (!templateWritten) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            QDir(folder).removeRecursively();
        fw::logf("%s - %@ : %@", kOperation, "nothing imported", fileName);
        return nullptr;
    }
    return made;
}

void ImportOperation::prepareUndo(LibData* libData, const QStringList& finalConfigIDs, IMaterialDocument* document)
{
    IModelDocument* plan = document ? document->modelDocument() : nullptr;
    if (!libData || !plan)
        return;
    UndoFacade* undo = plan->undoFacade();
    if (!undo)
        return;
    // An accessor that is already open is used for the step. Only without one is a new accessor
    // made, which lives until the function returns.
    if (AccessorDoc* current = GetCurrentAccessorDoc()) {
        undo->prepareUndoCreateImport3DS(libData->incompletePath(), libData->localizedName(), finalConfigIDs, *current);
        return;
    }
    AccessorDoc accessor(plan, 22, true);
    undo->prepareUndoCreateImport3DS(libData->incompletePath(), libData->localizedName(), finalConfigIDs, accessor);
}
