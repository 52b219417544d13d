/*
 * Checks the dialog layer end to end. DialogTemplate parses text into a dialog id, caption, font,
 * styles and controls, and rejects bad text with a message. DialogBuilder turns dialog units into
 * pixels using its font and creates one widget per control, keyed by control id, with an optional
 * factory that can replace widgets. UserDialogs, in scripted mode, answers from queued values and
 * records every call. TemplateDialog creates its controls once across DoModal calls and can add a
 * caption strip above its client area. WidenClippedTexts then grows labels whose text does not
 * fit.
 */
#include "platform/gui/DialogBuilder.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/UserDialogs.h"

#include "TersivaVersion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DialogTemplate, ParsesControlsFlagsAndEscapes)
{
    DialogTemplate dlg;
    QString error;
    // The input covers escaped quotes in the caption, a '#' comment line, a \n escape inside a
    // control text, and a key=value token and a bare flag after the four geometry numbers.
    ASSERT_TRUE(DialogTemplate::Parse("DIALOG 7 100 50\nCAPTION \"A \\\"b\\\"\"\nFONT 9 \"Arial\"\n"
                                      "STYLE caption sizing\n# comment\n"
                                      "CONTROL label 12 \"two\\nlines\" 1 2 3 4 name=x right\n",
                                      &dlg, &error))
        << qPrintable(error);
    EXPECT_EQ(dlg.id, 7);
    EXPECT_EQ(dlg.caption, "A \"b\"");
    EXPECT_EQ(dlg.pointSize, 9);
    EXPECT_TRUE(dlg.HasStyle("sizing"));
    ASSERT_EQ(dlg.controls.size(), 1u);
    const DialogControl& c = dlg.controls[0];
    EXPECT_EQ(c.text, "two\nlines");
    EXPECT_EQ(c.name, "x");
    EXPECT_TRUE(c.HasFlag("right"));
    // The four numbers after the control text are x, y, width and height, in that order.
    EXPECT_EQ(QRect(c.x, c.y, c.cx, c.cy), QRect(1, 2, 3, 4));
}

TEST(DialogTemplate, RejectsBrokenText)
{
    DialogTemplate dlg;
    QString error;
    // The cases are a control with three geometry numbers instead of four, a caption whose quote
    // never closes, an unknown keyword, and empty input. Each must return false and set a message.
    for (const char* text : {"CONTROL label 1 \"x\" 1 2 3\n", "DIALOG 1 10 10\nCAPTION \"open\n", "BOGUS\n", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DialogTemplate::Parse(text, &dlg, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DialogTemplate, EveryShippedTemplateLoads)
{
    // Each shipped template id must load with that same id and at least one control.
    for (int id : {100, 102, 103, 129, 131, 135}) {
        SCOPED_TRACE(id);
        const DialogTemplate dlg = DialogTemplate::Load(id);
        EXPECT_EQ(dlg.id, id);
        EXPECT_FALSE(dlg.controls.empty());
    }
    // Template 102's caption ends in the build's version string, so it follows the version macro
    // instead of holding a fixed number.
    EXPECT_EQ(DialogTemplate::Load(102).caption, QString("Tersiva V.") + TERSIVA_VERSION_STRING);
}

TEST(DialogBuilder, ConvertsDialogUnitsWithTheFont)
{
    const DialogTemplate dlg = DialogTemplate::Load(102);
    DialogBuilder builder(dlg);
    const QSize base = DialogBuilder::BaseUnits(builder.Font());
    EXPECT_GT(base.width(), 3);
    EXPECT_EQ(base.height(), QFontMetrics(builder.Font()).height());
    // Dialog units scale x by a quarter of the base width and y by an eighth of the base height.
    // With base units 7x16, (4, 8, 4, 8) maps to (7, 16, 7, 16).
    EXPECT_EQ(builder.MapDialogRect(4, 8, 4, 8), QRect(base.width(), base.height(), base.width(), base.height()));

    QWidget dialog;
    // Build sizes the parent to ClientSize and returns the created widgets keyed by their template
    // control ids.
    const QHash<int, QWidget*> controls = builder.Build(&dialog);
    EXPECT_EQ(dialog.size(), builder.ClientSize());
    ASSERT_TRUE(controls.contains(1002));
    auto* compress = qobject_cast<QPushButton*>(controls[1002]);
    ASSERT_NE(compress, nullptr);
    // Control 1002 takes its default-button state, object name and geometry from template 102.
    EXPECT_TRUE(compress->isDefault());
    EXPECT_EQ(compress->objectName(), "compressButton");
    EXPECT_EQ(compress->geometry(), builder.MapDialogRect(187, 161, 50, 14));
    EXPECT_NE(dialog.findChild<QComboBox*>("sourceFolderCombo"), nullptr);
    EXPECT_NE(dialog.findChild<QCheckBox*>("useExtraFolderCheck"), nullptr);
    // A label with a mnemonic focuses the next control that takes focus.
    auto* label = dialog.findChild<QLabel*>("extensionFilterLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), controls[1005]);
}

TEST(DialogBuilder, FactoryReplacesAKind)
{
    DialogBuilder builder(DialogTemplate::Load(129));
    // The factory is offered each control. Returning nullptr keeps the builder's usual widget, so
    // only control 1023 is replaced with a label here.
    builder.SetFactory([](const DialogControl& control, QWidget* parent) -> QWidget* {
        if (control.id != 1023)
            return nullptr;
        auto* w = new QLabel("chart", parent);
        return w;
    });
    QWidget dialog;
    const auto controls = builder.Build(&dialog);
    auto* chart = qobject_cast<QLabel*>(controls.value(1023));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->text(), "chart");
}

TEST(UserDialogs, ScriptedModeRecordsAndAnswers)
{
    // The recorded messages and folder requests are static, so they are cleared before and after
    // the test to keep other tests from seeing them.
    UserDialogs::ClearRecords();
    UserDialogs::SetNextAnswer(UserDialogs::AnswerNo);
    // The queued No answer is used by this call in place of a window.
    EXPECT_EQ(UserDialogs::MessageBox(nullptr, "t", "c", UserDialogs::Question, UserDialogs::YesNo),
              UserDialogs::AnswerNo);
    // Once the queued answer is used, an error box with default buttons returns AnswerOk.
    EXPECT_EQ(UserDialogs::MessageBox(nullptr, "t2", "c2", UserDialogs::Error), UserDialogs::AnswerOk);
    ASSERT_EQ(UserDialogs::Messages().size(), 2u);
    EXPECT_EQ(UserDialogs::Messages()[1].caption, "c2");
    EXPECT_EQ(UserDialogs::Messages()[1].icon, UserDialogs::Error);
    UserDialogs::SetNextFolder("/tmp/x");
    EXPECT_EQ(UserDialogs::ChooseFolder(nullptr, "Please select a path", "/start"), "/tmp/x");
    // With no folder queued the call returns an empty string, but it is still recorded, which
    // makes two requests.
    EXPECT_TRUE(UserDialogs::ChooseFolder(nullptr, "t", "").isEmpty());
    ASSERT_EQ(UserDialogs::FolderRequests().size(), 2u);
    EXPECT_EQ(UserDialogs::FolderRequests()[0].initialFolder, "/start");
    UserDialogs::ClearRecords();
}

#include "platform/gui/TemplateDialog.h"

#include <QTimer>

namespace {

// Counts init and cancel calls on template 129 and then defers to the base class, so normal dialog
// behaviour is kept.
class ProbeDialog : public TemplateDialog {
public:
    ProbeDialog() : TemplateDialog(129) {}
    int m_nInits = 0;
    int m_nCancels = 0;

protected:
    bool OnInitDialog() override
    {
        ++m_nInits;
        return TemplateDialog::OnInitDialog();
    }
    void OnCancel() override
    {
        ++m_nCancels;
        TemplateDialog::OnCancel();
    }
};

} // namespace

TEST(TemplateDialog, RunsInitOnceAndRoutesButtonsAndEscape)
{
    ProbeDialog dlg;
    EXPECT_FALSE(dlg.IsCreated());
    // The zero-delay timer fires inside DoModal's event loop, after creation, so the OK button
    // exists when it is clicked.
    QTimer::singleShot(0, &dlg, [&] { dlg.Item<QPushButton>(TemplateDialog::kIdOk)->click(); });
    EXPECT_EQ(dlg.DoModal(), TemplateDialog::kIdOk);
    EXPECT_EQ(dlg.m_nInits, 1);
    QTimer::singleShot(0, &dlg, [&] { dlg.reject(); });
    // reject() goes through OnCancel and makes DoModal return kIdCancel. The init count stays at 1
    // because the second DoModal reuses the created dialog.
    EXPECT_EQ(dlg.DoModal(), TemplateDialog::kIdCancel);
    EXPECT_EQ(dlg.m_nInits, 1);
    EXPECT_EQ(dlg.m_nCancels, 1);
}

TEST(TemplateDialog, CaptionStripGrowsTheWindowAndKeepsControlsInPlace)
{
    ProbeDialog dlg;
    dlg.Create();
    const QSize before = dlg.size();
    const QRect okBefore = dlg.GetDlgItem(1)->geometry();
    // A 20-pixel strip goes above the client area. The window grows by 20, the client area moves
    // down by 20, and controls keep their client-relative geometry, so in window coordinates they
    // sit 20 pixels lower.
    dlg.SetCaptionStrip(new QWidget, 20);
    EXPECT_EQ(dlg.size(), QSize(before.width(), before.height() + 20));
    EXPECT_EQ(dlg.ClientArea()->geometry().top(), 20);
    EXPECT_EQ(dlg.GetDlgItem(1)->geometry(), okBefore);
    EXPECT_EQ(dlg.GetDlgItem(1)->mapTo(&dlg, QPoint(0, 0)).y(), okBefore.top() + 20);
    dlg.close();
}

TEST(DialogBuilder, WidensClippedTextsTowardsTheirAlignment)
{
    QWidget client;
    client.resize(400, 100);
    auto* left = new QLabel("a rather long text for its box", &client);
    left->setGeometry(100, 10, 20, 12);
    auto* right = new QLabel("100.00%", &client);
    right->setAlignment(Qt::AlignRight | Qt::AlignTop);
    right->setGeometry(300, 30, 10, 12);
    auto* roomy = new QLabel("x", &client);
    roomy->setGeometry(10, 50, 100, 12);
    auto* edge = new QCheckBox("a check box whose text runs past the client area's edge", &client);
    edge->setGeometry(300, 70, 20, 12);

    // Widening keeps a left-aligned label's x and a right-aligned label's right edge. It leaves
    // labels that already fit untouched and stops two pixels inside the client area's right edge.
    DialogBuilder::WidenClippedTexts(&client);

    EXPECT_EQ(left->x(), 100);
    EXPECT_GE(left->width(), left->sizeHint().width());
    EXPECT_EQ(right->geometry().right(), 309);  // the right edge stays where the text is anchored
    EXPECT_GE(right->width(), right->sizeHint().width());
    EXPECT_EQ(roomy->geometry(), QRect(10, 50, 100, 12));
    EXPECT_EQ(edge->x(), 300);
    EXPECT_LE(edge->geometry().right(), client.width() - 2);
}
