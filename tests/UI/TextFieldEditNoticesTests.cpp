// A user's typing reports the begin and every change of the edit to the field's delegate, then its end.
#include "Platform/UI/TextField.h"

#include <gtest/gtest.h>

namespace {
class Notes : public fw::Object, public fw::TextFieldDelegate {
public:
    QStringList seen;
    void controlTextDidBeginEditing(fw::TextField*) override { seen << QStringLiteral("begin"); }
    void controlTextDidChange(fw::TextField* f) override { seen << QStringLiteral("change ") + f->text(); }
    void controlTextDidEndEditing(fw::TextField*) override { seen << QStringLiteral("end"); }
};
}  // namespace

TEST(TextFieldEditNotices, TypingReportsBeginEachChangeAndEnd)
{
    auto notes = fw::make<Notes>();
    auto field = fw::TextField::textField(fw::Rect(0, 0, 100, 22));
    field->setDelegate(notes.get());
    field->userTyped(QStringLiteral("a"));
    field->userTyped(QStringLiteral("ab"));
    EXPECT_TRUE(field->endEditing());
    EXPECT_EQ(notes->seen, (QStringList{"begin", "change a", "change ab", "end"}));
}
