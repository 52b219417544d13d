/*
 * Reads dialog templates, a line-based text format, from the compiled-in resources. Load fetches
 * the template for an id, fills in the version and site placeholders, and hands the text to Parse.
 * Parse splits each line into words and builds a DialogTemplate from DIALOG, CAPTION, FONT, STYLE
 * and CONTROL lines, writing its result only on success. Any failure in Load ends the process with
 * a message on stderr.
 */
#include "platform/gui/DialogTemplate.h"

#include "TersivaVersion.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

// The qrc of res/ lives in a static library; make sure it is registered.
static void InitTersivaResources()
{
    Q_INIT_RESOURCE(tersiva);
}

namespace {

/// Splits a line into words; "quoted text" is one word with \" \\ \n \t escapes.
bool Tokenize(const QString& line, QStringList* words, QString* error)
{
    // A # starts a comment only where a word would begin; inside quotes or mid-word it is ordinary
    // text, so foo#bar is one word.
    int i = 0;
    const int n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        QString word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                QChar d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < n) {
                    const QChar e = line[i++];
                    d = e == 'n' ? QChar('\n') : e == 't' ? QChar('\t') : e;
                }
                word += d;
            }
            if (!closed) {
                *error = QStringLiteral("unclosed quote");
                return false;
            }
        } else {
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        words->append(word);
    }
    return true;
}

bool ToInt(const QString& word, int* value)
{
    // A word that is not a decimal integer fails, and the caller reports the line.
    bool ok = false;
    *value = word.toInt(&ok);
    return ok;
}

} // namespace

const DialogControl* DialogTemplate::FindControl(int controlId) const
{
    // Linear search; with duplicate ids the first control in template order is returned.
    for (const DialogControl& control : controls)
        if (control.id == controlId)
            return &control;
    return nullptr;
}

bool DialogTemplate::Parse(const QString& text, DialogTemplate* result, QString* error)
{
    DialogTemplate dlg;
    // A carriage return left by CRLF line ends counts as space in Tokenize, so such files parse
    // alike.
    const QStringList lines = text.split('\n');
    for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
        QStringList w;
        QString why;
        // Reports the line number counting from 1, with the reason.
        auto fail = [&](const QString& reason) {
            *error = QStringLiteral("line %1: %2").arg(lineNo + 1).arg(reason);
            return false;
        };
        if (!Tokenize(lines[lineNo], &w, &why))
            return fail(why);
        if (w.isEmpty())
            continue;
        const QString keyword = w.takeFirst();
        if (keyword == "DIALOG") {
            // A later DIALOG line overwrites the id and size of an earlier one.
            if (w.size() != 3 || !ToInt(w[0], &dlg.id) || !ToInt(w[1], &dlg.cx) || !ToInt(w[2], &dlg.cy))
                return fail("DIALOG takes id, width and height");
        } else if (keyword == "CAPTION") {
            if (w.size() != 1)
                return fail("CAPTION takes one text");
            dlg.caption = w[0];
        } else if (keyword == "FONT") {
            if (w.size() != 2 || !ToInt(w[0], &dlg.pointSize))
                return fail("FONT takes a point size and a family");
            dlg.fontFamily = w[1];
        } else if (keyword == "STYLE") {
            // Every STYLE line adds its words, so styles accumulate over several lines.
            dlg.styles += w;
        } else if (keyword == "CONTROL") {
            // CONTROL kind id "text" x y cx cy [name] [flags...]
            DialogControl control;
            if (w.size() < 7 || !ToInt(w[1], &control.id) || !ToInt(w[3], &control.x) || !ToInt(w[4], &control.y)
                || !ToInt(w[5], &control.cx) || !ToInt(w[6], &control.cy))
                return fail("CONTROL takes kind, id, text, x, y, width, height");
            control.kind = w[0];
            control.text = w[2];
            // After the seven fixed words, name=x sets the object name (a later one wins) and
            // every other word becomes a flag. For example, "CONTROL label 100 "Name:" 7 9 40 8
            // name=title tabstop" gives name title and flag tabstop.
            for (int k = 7; k < w.size(); ++k) {
                if (w[k].startsWith("name="))
                    control.name = w[k].mid(5);
                else
                    control.flags += w[k];
            }
            dlg.controls.push_back(control);
        } else {
            return fail("unknown keyword " + keyword);
        }
    }
    // A DIALOG line with a width or height of zero or less is reported the same way as none.
    if (dlg.cx <= 0 || dlg.cy <= 0) {
        *error = QStringLiteral("no DIALOG line");
        return false;
    }
    *result = dlg;
    return true;
}

DialogTemplate DialogTemplate::Load(int templateId)
{
    InitTersivaResources();
    // When the file cannot be opened, the default message below is what gets printed.
    QFile file(QStringLiteral(":/dialogs/%1.dlg").arg(templateId));
    DialogTemplate dlg;
    QString error = QStringLiteral("cannot read the template");
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        // Placeholders are replaced before parsing, so they may sit inside quoted texts.
        text.replace(QStringLiteral("${VERSION}"), QStringLiteral(TERSIVA_VERSION_STRING));
        text.replace(QStringLiteral("${SITE_URL}"), QStringLiteral(TERSIVA_SITE_URL));
        if (Parse(text, &dlg, &error))
            return dlg;
    }
    std::fprintf(stderr, "dialog template %d: %s\n", templateId, qPrintable(error));
    // A missing or broken template ends the process, so callers always receive a parsed template.
    std::abort();
}
