// The tint of a chosen option or garage tab sits under a white bold caption:
// it must stay dark enough for the caption to read, also while focused.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/ui_kit.h"
#include "menus/garage/vx_mod_handler.h"
#include "menus/options/option_colours.h"

namespace menus_test {
namespace {

double luminance(const glm::vec4& c) {
    auto linear = [](float v) {
        const double s = std::clamp(static_cast<double>(v), 0.0, 1.0);
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const glm::vec4& a, const glm::vec4& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SelectedTint, WhiteCaptionsReadOnTheChosenOptionAndTab) {
    // The focus multiplies the tint by the buttons' highlight colour.
    const glm::vec4 focus(1.6f, 1.35f, 0.6f, 1.0f);
    for (const glm::vec4& tint : {menus::kSelectedOption, menus::VX_ModHandler::kHighlight}) {
        EXPECT_GE(contrast(content::ui::kWhite, tint), 4.5) << "resting";
        EXPECT_GE(contrast(content::ui::kWhite, tint * focus), 3.0) << "focused";
    }
}

}  // namespace
}  // namespace menus_test
