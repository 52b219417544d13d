/*
 * Exercises CUpDownCtrl paired with a QLineEdit buddy. Stepping reads the number in the field,
 * moves it by one per button click or arrow key, and clamps it to the SetRange bounds. SetBuddy
 * with alignment moves both widgets so the arrows sit on the field's right edge.
 */
#include "app/CUpDownCtrl.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Out-of-range text is clamped before stepping. From "50000", Up gives 10000 and Down gives 9999.
// "-7" clamps to 0, then Up gives 1.
TEST(UpDownCtrlTest, StepsFromTheFieldsNumberAndStopsAtTheRangeEnds)
{
    enum Action { Up, Down, KeyUp, KeyDown };
    struct Row {
        const char* start;
        Action action;
        int nTimes;
        const char* expected;
    } rows[] = {
        {"5", Up, 1, "6"},
        {"5", KeyDown, 2, "3"},
        {"1", Down, 3, "0"},
        {"9999", KeyUp, 3, "10000"},
        {"50000", Up, 1, "10000"},
        {"50000", Down, 1, "9999"},
        {"-7", Up, 1, "1"},
        {"abc", Up, 1, "1"}, // no number: steps from the last position, 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start) + " action " + std::to_string(row.action));
        QWidget area;
        auto* edit = new QLineEdit(&area);
        auto* spin = new CUpDownCtrl(&area);
        edit->setGeometry(10, 10, 60, 20);
        spin->setGeometry(70, 10, 14, 20);
        // false means no alignment, so both widgets keep the geometry set above.
        spin->SetBuddy(edit, false);
        spin->SetRange(0, 10000);
        edit->setText(QString::fromLatin1(row.start));
        for (int i = 0; i < row.nTimes; ++i) {
            switch (row.action) {
            case Up: QTest::mouseClick(spin->findChild<QWidget*>("upButton"), Qt::LeftButton); break;
            case Down: QTest::mouseClick(spin->findChild<QWidget*>("downButton"), Qt::LeftButton); break;
            case KeyUp: QTest::keyClick(edit, Qt::Key_Up); break;
            case KeyDown: QTest::keyClick(edit, Qt::Key_Down); break;
            }
        }
        EXPECT_EQ(edit->text(), row.expected);
    }
}

// The control takes the field's top and height, and the field shrinks by the control's width of
// 14. The field becomes 60-14 = 46 wide, and the control moves to x = 100+46 = 146.
TEST(UpDownCtrlTest, AlignRightPutsTheArrowsOnTheFieldsRightEdge)
{
    QWidget area;
    auto* edit = new QLineEdit(&area);
    auto* spin = new CUpDownCtrl(&area);
    edit->setGeometry(100, 50, 60, 20);
    spin->setGeometry(150, 48, 14, 26);
    spin->SetBuddy(edit, true);
    EXPECT_EQ(edit->geometry(), QRect(100, 50, 46, 20));
    EXPECT_EQ(spin->geometry(), QRect(146, 50, 14, 20));
}

} // namespace
