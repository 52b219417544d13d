/*
 * Turns a hooked QLabel into a link. Attach sets its text, underline, cursor and tooltip and hooks
 * it, so WindowProc sees the label's events. WindowProc tracks hover and active flags, and Repaint
 * recolours the label from GetTextColor whenever they change. OpenUrl accepts only http, https and
 * mailto addresses and tries xdg-open, then the browser command from CBrowserCommand; OpenLink
 * reports a result of 32 or less with a beep and a message box. The launcher and the hand cursor
 * are shared by every link.
 */
#include "chrome/CHyperLink.h"

#include "chrome/CBrowserCommand.h"
#include "platform/ProcessLauncher.h"
#include "platform/gui/TemplateDialog.h"
#include "platform/gui/UserDialogs.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include <optional>

namespace {

// The classic error numbers the texts below belong to.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorNoAssociation = 31;

// Set by SetProcessLauncher; while it is null, Launcher() hands out its own function-local
// instance.
ProcessLauncher* s_pLauncher = nullptr;

ProcessLauncher& Launcher()
{
    static ProcessLauncher real;
    return s_pLauncher ? *s_pLauncher : real;
}

/// The pointing hand, shared by every link once loaded.
std::optional<QCursor>& HandCursor()
{
    static std::optional<QCursor> cursor;
    return cursor;
}

} // namespace

CHyperLink::~CHyperLink()
{
    if (IsHooked())
        Hook(nullptr);
}

QLabel* CHyperLink::GetLabel() const
{
    return qobject_cast<QLabel*>(GetHookedWindow());
}

bool CHyperLink::SubclassDlgItem(int id, TemplateDialog* dialog)
{
    return dialog && Attach(dialog->Item<QLabel>(id));
}

bool CHyperLink::Attach(QLabel* label)
{
    if (!label)
        return false;
    // Address and text fill each other: an empty address takes the label's text, and an empty text
    // then shows the address.
    if (m_strURL.isEmpty())
        m_strURL = label->text();
    if (label->text().isEmpty())
        label->setText(m_strURL);

    QFont font = label->font();
    font.setUnderline((m_nOptions & kUnderline) != 0);
    label->setFont(font);
    // Hooked before FitToText and Repaint, which find the label through the hook and do nothing
    // without it.
    Hook(label);
    FitToText();

    if (!(m_nOptions & kNoHandCursor))
        LoadHandCursor();
    // Because the cursor is shared, it is also set under kNoHandCursor once any other link has
    // loaded it.
    if (IsHandCursorLoaded())
        label->setCursor(*HandCursor());
    label->setToolTip(m_strURL);
    // Hover is followed without a button held, as the pointer moves.
    label->setMouseTracking(true);
    Repaint();
    return true;
}

void CHyperLink::FitToText()
{
    QLabel* label = GetLabel();
    if (!label || !(m_nOptions & kAutoSize))
        return;
    // The border is the gap between geometry and contents. It is added back at the end, so only
    // the text area fits the text.
    const QRect window = label->geometry();
    const QRect client = label->contentsRect();
    const int borderWidth = window.width() - client.width();
    const int borderHeight = window.height() - client.height();

    const QFontMetrics metrics(label->font());
    const int textWidth = metrics.horizontalAdvance(label->text());
    const int textHeight = metrics.height();

    int left = window.left();
    int top = window.top();
    int right = left + window.width();
    int bottom = top + window.height();
    const Qt::Alignment alignment = label->alignment();
    // A 30-high centred label with 16-pixel text loses 7 pixels at each end. Labels that are not
    // centred keep their top.
    if (alignment & Qt::AlignVCenter) {
        const int shrink = (bottom - top - textHeight) / 2;
        top += shrink;
        bottom -= shrink;
    } else {
        bottom = top + textHeight;
    }
    // Centred labels shrink evenly, or grow evenly when the text is wider. Right-aligned labels
    // keep their right edge, and all others keep their left edge.
    if (alignment & Qt::AlignHCenter) {
        const int shrink = (right - left - textWidth) / 2;
        left += shrink;
        right -= shrink;
    } else if (alignment & Qt::AlignRight) {
        left = right - textWidth;
    } else {
        right = left + textWidth;
    }
    label->setGeometry(left, top, right - left + borderWidth, bottom - top + borderHeight);
    label->update();
}

void CHyperLink::OpenLink()
{
    const int result = OpenUrl(m_strURL);
    // Any result of 32 or less counts as a failure; only a success marks the link visited.
    if (result <= 32) {
        UserDialogs::Beep();
        ShowOpenError(result);
        return;
    }
    m_bVisited = true;
    Repaint();
}

bool CHyperLink::IsOpenableAddress(const QString& address)
{
    // Needs strict parsing, no outer blanks, and either mailto with a path or http/https with a
    // host, so "http:foo" is refused.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || address.trimmed() != address)
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

int CHyperLink::OpenUrl(const QString& address, int)
{
    // Anything else (file:, javascript:, a bare word that a program would
    // take for an option) is not a link of this program.
    if (!IsOpenableAddress(address))
        return kErrorRefusedAddress;
    const std::string url = address.toStdString();
    ProcessLauncher& launcher = Launcher();
    std::string error;
    // If xdg-open cannot start, the result is 31 when no browser command is found, and 2 when one
    // is found but does not start.
    if (launcher.StartDetached({"xdg-open", url}, &error))
        return kOpenSucceeded;
    const int shellResult = kErrorNoAssociation;

    std::vector<std::string> browser;
    if (!CBrowserCommand::ForAddress(launcher, url, &browser))
        return shellResult;
    if (launcher.StartDetached(browser, &error))
        return kOpenSucceeded;
    return kErrorFileNotFound;
}

QString CHyperLink::OpenErrorText(int nCode)
{
    // Any code not listed becomes, for example, "Unknown Error (7) occurred."
    switch (nCode) {
    case 0: return QStringLiteral("The operating system is out\nof memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied\naccess to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred. ");
    case 27: return QStringLiteral("The filename association is\nincomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not\nbe completed because other DDE transactions\n"
                              "were being processed.");
    case 31: return QStringLiteral("There is no application associated\nwith the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown Error (%1) occurred.").arg(nCode);
    }
}

void CHyperLink::ShowOpenError(int nCode)
{
    QString caption = QGuiApplication::applicationDisplayName();
    if (caption.isEmpty())
        caption = QStringLiteral("Tersiva");
    QLabel* label = GetLabel();
    // The box gets the label's window as parent while a label is attached, and no parent
    // otherwise.
    UserDialogs::MessageBox(label ? label->window() : nullptr,
                            QStringLiteral("Can't open link:\n\n") + OpenErrorText(nCode), caption,
                            UserDialogs::Warning, UserDialogs::Ok);
}

void CHyperLink::SetProcessLauncher(ProcessLauncher* launcher)
{
    // Affects every link at once; nullptr goes back to the built-in launcher.
    s_pLauncher = launcher;
}

void CHyperLink::LoadHandCursor()
{
    if (!HandCursor())
        HandCursor() = QCursor(Qt::PointingHandCursor);
}

bool CHyperLink::IsHandCursorLoaded()
{
    return HandCursor().has_value();
}

// Hover wins only with kUseHover, then active unless kNoActiveColor, then visited. A hovered,
// visited, inactive link without kUseHover shows the visited colour.
ColorRef CHyperLink::TextColor(bool bHover, bool bActive, bool bVisited, unsigned options)
{
    if (bHover && (options & kUseHover))
        return kClrHover;
    if (!(options & kNoActiveColor) && bActive)
        return kClrActive;
    if (bVisited)
        return kClrVisited;
    return kClrUnvisited;
}

void CHyperLink::Repaint()
{
    QLabel* label = GetLabel();
    if (!label)
        return;
    const QColor color = ToQColor(GetTextColor());
    QPalette palette = label->palette();
    // The palette is replaced only when the colour differs; update() runs either way.
    if (palette.color(QPalette::WindowText) != color) {
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    label->update();
}

bool CHyperLink::WindowProc(QEvent* event)
{
    QLabel* label = GetLabel();
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a change of hover against the label's own rectangle repaints.
        const bool inside = label->rect().contains(mouse->position().toPoint());
        if (!m_bHover && inside) {
            m_bHover = true;
            Repaint();
        } else if (m_bHover && !inside) {
            m_bHover = false;
            Repaint();
        }
        return Default();
    }
    case QEvent::Leave:
        if (m_bHover) {
            m_bHover = false;
            Repaint();
        }
        return Default();
    case QEvent::MouseButtonPress:
    // With kDownClick the press opens the link; otherwise the press only marks it active and the
    // release opens it.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return Default();
        if (m_nOptions & kGetFocusOnClick)
            label->setFocus(Qt::MouseFocusReason);
        if (m_nOptions & kDownClick)
            OpenLink();
        m_bActive = true;
        Repaint();
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return Default();
        // Letting go away from the link is how a user takes a click back.
        if (m_bActive && !(m_nOptions & kDownClick) && label->rect().contains(mouse->position().toPoint()))
            OpenLink();
        mouse->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Opens once per key press, ignoring held-key repeats.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            OpenLink();
            key->accept();
            return true;
        }
        return Default();
    }
    case QEvent::FocusIn:
        // Focus alone gives the active colour, so the link Space would open stands out.
        m_bActive = true;
        Repaint();
        return Default();
    case QEvent::FocusOut:
        // Losing focus clears hover as well as active.
        m_bHover = false;
        m_bActive = false;
        Repaint();
        return Default();
    default:
        return Default();
    }
}
