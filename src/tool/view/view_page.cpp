// Fills the view's template: its three slots take the style, the script and the data, each once,
// so that nothing inserted is searched again for a slot.
#include "tool/view/view_page.h"

#include <string_view>

#include "tool/view/view_template.h"

namespace scenario {
namespace {

constexpr std::string_view kStyleSlot = "/*@style*/";
constexpr std::string_view kScriptSlot = "/*@script*/";
constexpr std::string_view kDataSlot = "/*@data*/";

}  // namespace

std::string scriptSafeJson(std::string_view text) {
    std::string safe;
    safe.reserve(text.size() + text.size() / 16);
    // Whole stretches between the few characters that need escaping go in at once.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '<' && c != '>' && c != '&' && c != '\xE2') continue;
        safe.append(text.substr(from, i - from));
        from = i + 1;
        if (c == '<') {
            safe += "\\u003c";
        } else if (c == '>') {
            safe += "\\u003e";
        } else if (c == '&') {
            safe += "\\u0026";
        } else if (i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            safe += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
            from = i + 1;
        } else {
            safe += c;
        }
    }
    safe.append(text.substr(from));
    return safe;
}

std::string viewPage(std::string_view data, std::string_view extraScript) {
    const std::string_view page = kViewHtml;
    const std::size_t style = page.find(kStyleSlot);
    const std::size_t script = page.find(kScriptSlot);
    const std::size_t blob = page.find(kDataSlot);
    std::string out;
    out.append(page.substr(0, style));
    out.append(kViewCss);
    out.append(page.substr(style + kStyleSlot.size(), blob - style - kStyleSlot.size()));
    out.append(scriptSafeJson(data));
    out.append(page.substr(blob + kDataSlot.size(), script - blob - kDataSlot.size()));
    out.append(kViewScript);
    out.append(extraScript);
    out.append(page.substr(script + kScriptSlot.size()));
    return out;
}

}  // namespace scenario
