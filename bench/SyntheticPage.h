/*
 * Builds a seeded, HTML-like test page by appending randomly chosen blocks until the text reaches
 * `size` bytes. Each pass of the loop picks one of six cases: one is an indented script, one is a
 * div with a link, and the remaining four are paragraphs. All randomness comes from one mt19937
 * seeded with `seed`, so a given seed gives the same page with the same standard library. The
 * exact outputs of uniform_int_distribution are not fixed by the standard across libraries.
 */
#ifndef TERSIVA_BENCH_SYNTHETICPAGE_H
#define TERSIVA_BENCH_SYNTHETICPAGE_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

/// Seeded HTML text of about `size` bytes shaped like hand-written pages:
/// indentation with blanks and tabs, inline scripts with comments and
/// strings, text paragraphs, now and then a line of several thousand
/// characters (data in a script, a long paragraph). CR LF when `bCrLf`.
inline std::string MakeSyntheticPage(std::size_t size, std::uint32_t seed, bool bCrLf)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const char* eol = bCrLf ? "\r\n" : "\n";
    static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "page", "site", "menu", "news"};
    std::string page;
    // The loop checks the size only before each block and the closing tag follows, so the page
    // ends somewhat past `size`; the extra 8192 bytes of capacity cover a typical overshoot.
    page.reserve(size + 8192);
    page += "<!DOCTYPE html>";
    page += eol;
    page += "<html>";
    page += eol;
    while (page.size() < size) {
        // Cases 2 to 5 fall to default, so about four blocks in six are paragraphs.
        switch (pick(6)) {
        case 0: {
            page += "  <script type=\"text/javascript\">";
            page += eol;
            const int lines = 3 + pick(12);
            for (int i = 0; i < lines; ++i) {
                page += std::string(static_cast<std::size_t>(2 + 2 * pick(4)), ' ');
                switch (pick(4)) {
                case 0: page += "// explain what follows"; break;
                case 1:
                    page += "var x";
                    page += std::to_string(i);
                    page += " = a + b;   // sum";
                    break;
                case 2: page += "if (x > 10) {"; break;
                default: page += "return \"http://example.org/\" + x;"; break;
                }
                page += eol;
            }
            // About one script in eight gets one long line of 300 to 699 array items, which gives
            // the several-thousand-character lines.
            if (pick(8) == 0) {
                page += "    var data = [";
                const int items = 300 + pick(400);
                for (int i = 0; i < items; ++i) {
                    page += "{\"id\": ";
                    page += std::to_string(i);
                    page += ", \"u\": \"http://x.org/a\"}, ";
                }
                page += "];";
                page += eol;
            }
            page += "  </script>";
            page += eol;
            break;
        }
        case 1:
            page += "\t\t<div class=\"box\">";
            page += eol;
            page += "\t\t\t<a href=\"/menu.html\">   Menu   </a>";
            page += eol;
            page += "\t\t</div>";
            page += eol;
            break;
        default: {
            page += "    <p>";
            // About one paragraph in twenty has 800 to 1399 words on a single line, and the rest
            // have 5 to 19 words.
            const int words = pick(20) == 0 ? 800 + pick(600) : 5 + pick(15);
            for (int i = 0; i < words; ++i) {
                page += kWords[pick(9)];
                // About one separator in ten is three blanks, giving the minifier runs of spaces
                // to collapse.
                page += pick(10) == 0 ? "   " : " ";
            }
            page += "</p>";
            page += eol;
            break;
        }
        }
    }
    page += "</html>";
    page += eol;
    return page;
}

#endif
