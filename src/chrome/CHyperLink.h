#ifndef TERSIVA_CHROME_CHYPERLINK_H
#define TERSIVA_CHROME_CHYPERLINK_H

#include "chrome/CMsgHook.h"
#include "chrome/ColorRef.h"

#include <QString>

class ProcessLauncher;
class QLabel;
class TemplateDialog;

/// Turns a static text (a QLabel of a dialog) into a web link: underlined
/// text in link colours, a pointing hand over it, the address as tooltip,
/// and a click (button-up) or the space bar opens the address in the user's
/// browser. It shows in the visited colour once opened.
///
/// The link hooks the label (CMsgHook) the way the classic control was
/// subclassed: the dialog calls SetURL (empty: the label's text is the
/// address), then SubclassDlgItem with the label's control id.
class CHyperLink : public CMsgHook {
public:
    enum Option : unsigned {
        kUnderline = 0x01,        ///< the link font is underlined
        kUseHover = 0x02,         ///< hover colour while the pointer is over the link
        kAutoSize = 0x04,         ///< fit the label to its text when attached
        kDownClick = 0x08,        ///< open on button-down instead of button-up
        kGetFocusOnClick = 0x10,  ///< a button-down takes the keyboard focus
        kNoHandCursor = 0x20,     ///< keep the pointer the system shows
        kNoActiveColor = 0x40,    ///< never use the active colour
    };
    static constexpr unsigned kDefaultOptions = kUnderline | kAutoSize | kGetFocusOnClick;

    static constexpr ColorRef kClrUnvisited = Rgb(0, 0, 255);
    static constexpr ColorRef kClrVisited = Rgb(128, 0, 128);
    static constexpr ColorRef kClrActive = Rgb(0, 128, 128);
    static constexpr ColorRef kClrHover = Rgb(255, 0, 0);

    /// Result of OpenUrl above this: the address was handed to a browser.
    static constexpr int kOpenSucceeded = 33;
    /// OpenUrl's result for an address that is not http, https or mailto.
    static constexpr int kErrorRefusedAddress = 5;

    CHyperLink() = default;
    ~CHyperLink() override;

    void SetURL(const QString& url) { m_strURL = url; }
    const QString& GetURL() const { return m_strURL; }
    unsigned GetOptions() const { return m_nOptions; }
    /// Takes effect at the next attach.
    void SetOptions(unsigned options) { m_nOptions = options; }

    /// Attaches the link to label `id` of `dialog`. False when that control
    /// is no label.
    bool SubclassDlgItem(int id, TemplateDialog* dialog);
    /// Attaches the link to `label`: address, font, size, cursor, tooltip.
    bool Attach(QLabel* label);
    QLabel* GetLabel() const;

    /// With kAutoSize: shrinks (or grows) the label to its text, keeping its
    /// alignment's anchor (left, centre or right; top or vertical centre).
    void FitToText();

    /// Opens the address; on failure beeps and shows ShowOpenError.
    void OpenLink();
    /// Opens `address` in the user's browser: first through xdg-open, then
    /// with the default browser's own command. Neither goes through a shell
    /// and the address is always one argument. Only http, https and mailto
    /// addresses are opened. Above 32 on success, else an error code for
    /// ShowOpenError (31: no browser found, 2: the browser did not start,
    /// 5: the address was refused).
    static int OpenUrl(const QString& address, int nShowCommand = 1);
    static bool IsOpenableAddress(const QString& address);
    /// The message shown for an OpenUrl error code.
    static QString OpenErrorText(int nCode);
    /// The warning box "Can't open link:" with the text for the code.
    void ShowOpenError(int nCode);

    /// Replaces the program starter (tests); nullptr restores the real one.
    static void SetProcessLauncher(ProcessLauncher* launcher);

    /// Makes the pointing-hand cursor available to every link.
    static void LoadHandCursor();
    static bool IsHandCursorLoaded();

    /// The text colour for a state; the first rule that applies wins:
    /// hover (with kUseHover), active (unless kNoActiveColor), visited,
    /// unvisited.
    static ColorRef TextColor(bool bHover, bool bActive, bool bVisited, unsigned options);
    ColorRef GetTextColor() const { return TextColor(m_bHover, m_bActive, m_bVisited, m_nOptions); }

    bool IsHover() const { return m_bHover; }
    bool IsActive() const { return m_bActive; }
    bool IsVisited() const { return m_bVisited; }

    bool WindowProc(QEvent* event) override;

private:
    void Repaint();

    bool m_bActive = false;
    bool m_bHover = false;
    bool m_bVisited = false;
    unsigned m_nOptions = kDefaultOptions;
    QString m_strURL;
};

#endif
