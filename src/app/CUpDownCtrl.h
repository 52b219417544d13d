#ifndef TERSIVA_APP_CUPDOWNCTRL_H
#define TERSIVA_APP_CUPDOWNCTRL_H

#include <QWidget>

class QLineEdit;
class QToolButton;

/// A pair of arrow buttons that steps the integer in a buddy edit field.
/// Stepping starts from the number the field shows (or the last position
/// when the field holds no number) and stops at the ends of the range; the
/// up and down arrow keys in the buddy step it too.
class CUpDownCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CUpDownCtrl(QWidget* parent = nullptr);

    /// Attaches the field. With `bAlignRight` the control moves onto the
    /// field's right edge, takes its height, and the field gives up that width.
    void SetBuddy(QLineEdit* buddy, bool bAlignRight);
    QLineEdit* GetBuddy() const { return m_pBuddy; }

    void SetRange(int nLower, int nUpper);
    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }

    /// Sets the position (kept in the range) and writes it into the buddy.
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }

    /// One step up (+1) or down (-1), as an arrow button does it.
    void Step(int nDelta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int Clamp(int nValue) const;

    QToolButton* m_pUpButton = nullptr;
    QToolButton* m_pDownButton = nullptr;
    QLineEdit* m_pBuddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};

#endif
