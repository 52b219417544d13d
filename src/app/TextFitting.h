#ifndef TERSIVA_APP_TEXTFITTING_H
#define TERSIVA_APP_TEXTFITTING_H

class QWidget;

/// Widens single-line labels and check boxes of a template dialog whose text
/// the dialog font would clip, as far as the client area allows. The
/// templates were measured with a narrower face than the metric substitutes
/// available here, so a few texts need some pixels more than their dialog
/// units give; positions stay as the template puts them.
void WidenClippedTexts(QWidget* clientArea);

#endif
