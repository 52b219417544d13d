#ifndef TERSIVA_CHROME_CPAINTTITLE_H
#define TERSIVA_CHROME_CPAINTTITLE_H

#include "chrome/CMsgHook.h"
#include "chrome/CResizeBorder.h"
#include "chrome/ColorRef.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <optional>

class CCaptionStrip;
class QPainter;
class QPalette;
class QWidget;

/// The caption every dialog of the program draws itself: a colour gradient
/// (a linear one, or a sweep whose bright band moves back and forth), the
/// small icon, the caption buttons and the title in bold Arial in a colour
/// picked for contrast.
///
/// Install() on a TemplateDialog whose template has a caption makes the
/// window frameless and puts a caption strip above its controls; the painter
/// draws that strip and the window's frame, and the strip behaves like a
/// title bar (drag to move, close button, system menu on the icon or a right
/// click). Every dialog makes the same two calls in its OnInitDialog:
///
///     m_paintTitle.Install(this, -1, -1, true);
///     m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);
///
/// The painter is a window hook (CMsgHook): it follows activation, title and
/// settings changes of the window and runs the animation timer on it.
class CPaintTitle : public CMsgHook {
public:
    /// Arguments of SetSweepGradient, so the program's standard look can be
    /// named once.
    struct SweepGradient {
        ColorRef clrLeft;
        ColorRef clrHighlight;
        ColorRef clrRight;
        int nSpeed;
        bool bSmooth;
        bool bInactiveGradient;
    };
    /// The program's look on every dialog: black edges, a blue highlight
    /// moving 20 pixels per step, smooth, sweeping also while inactive.
    static constexpr SweepGradient kStandardSweep{Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 0, 0), 20, true, true};

    enum GradientMode { kModeLinear = 1, kModeSweep = 2 };

    /// The desktop's caption colours the painter falls back on.
    struct SystemColors {
        ColorRef clrActiveCaption;
        ColorRef clrInactiveCaption;
        ColorRef clrCaptionText;
        ColorRef clrInactiveCaptionText;
        static SystemColors FromPalette(const QPalette& palette);
    };

    /// Sizes in pixels, as the window manager would give a title bar.
    struct CaptionMetrics {
        int nFrame = 3;          ///< frame thickness around the window
        int nCaptionHeight = 19; ///< caption height including its bottom border line
        int nButtonWidth = 18;
        int nButtonHeight = 18;
    };

    enum CaptionButton { kNoButton, kCloseButton, kMaximizeButton, kMinimizeButton, kIconArea };

    /// Where the parts of a caption of a given size go, in caption coordinates.
    struct CaptionLayout {
        QRect rcIcon;     ///< empty without an icon
        QRect rcClose;    ///< empty without a system menu
        QRect rcMaximize; ///< empty without minimise or maximise box
        QRect rcMinimize; ///< empty without minimise box
        bool bMaximizeInactive = false;
        bool bMaximized = false;
        QRect rcTitle;
        QString strTitle; ///< the title as drawn, cut with an ellipsis where needed
    };

    CPaintTitle();
    /// Detaches from the window if still attached.
    ~CPaintTitle() override;

    /// Attaches the painter to `window` (nullptr detaches it). -1 as active
    /// text colour picks black or white automatically for contrast; -1 as
    /// inactive text colour takes the desktop's. Returns true.
    bool Install(QWidget* window, ColorRef clrActiveText = kColorDefault, ColorRef clrInactiveText = kColorDefault,
                 bool bPaintWhenMinimised = true);

    int GetGradientMode() const { return m_nGradientMode; }
    /// 1 linear, 2 sweep (starts the timer, highlight back to the left).
    /// Returns the previous mode.
    int SetGradientMode(int nMode);
    /// Colours of the sweep (right -1: same as left), pixels per step, sine
    /// shaping, sweep also while inactive. Switches to the sweep. True.
    bool SetSweepGradient(ColorRef clrLeft, ColorRef clrHighlight, ColorRef clrRight, int nSpeed, bool bSmooth,
                          bool bInactiveGradient);
    bool SetSweepGradient(const SweepGradient& settings);
    /// Start (-1: black) and end colour (-1: the desktop's active caption
    /// colour), gradient also while inactive. Switches to linear. True.
    bool SetLinearGradient(ColorRef clrStart, ColorRef clrEnd, bool bInactiveGradient);

    static int GetDefaultSteps() { return 64; }
    int SetSteps(int nSteps);
    int GetSteps() const { return m_nSteps; }
    /// Band width for a painted width: width / steps, at least 1.
    static int BandWidth(int nWidth, int nSteps);

    /// The animation timer. Its id is the painter's own number (42), mapped
    /// to the id Qt hands out.
    int SetTimerId(int nId);
    int GetTimerId() const { return m_nTimerId; }
    bool StartTimer();
    bool StopTimer();
    bool IsTimerRunning() const { return m_bTimerRunning; }
    /// The id Qt gave the running timer (0 when none); its events are the
    /// painter's ticks.
    int GetSystemTimerId() const { return m_nQtTimerId; }
    int GetTimerInterval() const { return m_nTimerInterval; }
    int SetTimerInterval(int nMilliseconds);
    /// One timer tick. Returns true when the tick is not the painter's and
    /// is to be handed on; for the painter's id empties the cache, repaints
    /// and returns false.
    bool OnTimer(int nIdEvent);

    /// The caption for a state, from the cache or rendered now (which moves
    /// the sweep on by one step). Empty when there is no caption to draw.
    const QImage& RenderCaption(bool bActive);
    bool HasCachedCaption(bool bActive) const;

    /// Paint the gradient into `dc` over width x height; true.
    bool PaintLinear(bool bActive, QPainter& dc, int nWidth, int nHeight);
    bool PaintSweep(bool bActive, QPainter& dc, int nWidth, int nHeight);
    /// The gradient of the current mode; false (nothing painted) for others.
    bool PaintBackground(bool bActive, QPainter& dc, int nWidth, int nHeight);

    /// Title colour for a state, after the contrast rule.
    ColorRef GetTitleColor(bool bActive) const;
    /// Lightness 0..240 of a colour.
    static int Lightness(ColorRef color);
    static void FillBand(QPainter& dc, int x, int y, int nWidth, int nHeight, ColorRef color);

    bool HasCaption() const;
    bool IsToolWindow() const;
    bool HasSystemMenu() const;
    /// The caption in window coordinates (inside the frame); empty when not
    /// attached or the window has no caption.
    QRect GetCaptionRect() const;
    CaptionMetrics GetMetrics() const;
    /// Height of the strip above the controls: frame plus caption.
    int GetStripHeight() const;
    CaptionLayout GetCaptionLayout(int nWidth, int nHeight);
    CaptionButton HitTest(const QPoint& windowPos);

    /// Paints one caption button (pushed: sunken) in the classic 3-D look.
    static void DrawCaptionButton(QPainter& dc, const QRect& rc, CaptionButton button, bool bInactive, bool bPushed,
                                  bool bMaximized = false);
    /// Paints the raised window frame over `rc`.
    static void DrawWindowFrame(QPainter& dc, const QRect& rc, const QPalette& palette);

    void DeleteFonts();
    void CreateFonts();
    /// Asks the strip to show the caption in a state (repaints).
    void DrawCaption(bool bActive);
    void Redraw() { DrawCaption(m_bActive); }

    bool IsActive() const { return m_bActive; }
    int GetSweepPosition() const { return m_nSweepPos; }
    int GetSweepDirection() const { return m_nSweepDirection; }
    const QString& GetTitle() const { return m_strTitle; }
    QWidget* GetWindow() const;
    CCaptionStrip* GetStrip() const;
    /// The resize border of a sizable window (not attached on fixed ones).
    const CResizeBorder& GetResizeBorder() const { return m_resizeBorder; }
    const SystemColors& GetSystemColors() const { return m_sysColors; }
    /// Replaces the desktop colours (tests pin them; a theme change reloads them).
    void SetSystemColors(const SystemColors& colors);

    bool WindowProc(QEvent* event) override;

protected:
    bool OnNcActivate(bool bActive);
    bool OnSetText();
    void OnSettingChange();
    void OnEnable();
    void PaintFrame();

private:
    void AttachStrip(QWidget* window);
    void DetachStrip(bool bRestoreWindow);
    void EmptyCache();
    void ReadTitle();

    int m_nTimerId = 42;
    int m_nTimerInterval = 250;
    int m_nGradientMode = kModeLinear;
    bool m_bTimerRunning = false;
    int m_nSteps = 64;
    ColorRef m_clrLinearStart = Rgb(0, 0, 0);
    ColorRef m_clrLinearEnd = Rgb(0, 0, 0);
    bool m_bLinearInactiveGradient = true;
    int m_nSweepPos = 0;
    int m_nSweepSpeed = 20;
    int m_nSweepDirection = 1;
    bool m_bSweepSmooth = true;
    ColorRef m_clrSweepLeft = kColorDefault;
    ColorRef m_clrSweepRight = kColorDefault;
    ColorRef m_clrSweepHighlight = kColorDefault;
    bool m_bSweepInactiveGradient = true;
    bool m_bPaintWhenMinimised = true;
    ColorRef m_clrActiveText = kColorDefault;
    ColorRef m_clrInactiveText = kColorDefault;
    std::optional<QFont> m_fontCaption;
    std::optional<QFont> m_fontTitle;
    bool m_bActive = false;
    QRect m_rcCachedCaption;
    QImage m_bmpInactive;
    QImage m_bmpActive;
    QString m_strTitle;

    SystemColors m_sysColors{};
    int m_nQtTimerId = 0;
    QPointer<QWidget> m_pStrip; ///< the CCaptionStrip, gone with the window
    CResizeBorder m_resizeBorder;
    QImage m_bmpEmpty;
};

#endif
