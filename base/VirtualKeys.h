#pragma once
// Virtual key codes as the window's key handler receives them: the platform layers translate
// their own key symbols into these, the scenario runner parses key names into them.
namespace kobrlin::vk {

constexpr int back = 8, tab = 9, enter = 13, pause = 19, escape = 27, space = 32, end = 35, home = 36, left = 37,
              up = 38, right = 39, down = 40, del = 46, f1 = 112, f10 = 121, f11 = 122, m = 'M', p = 'P';
// The modifiers, either side's: they do nothing in play, but a player pressing one means to be heard.
constexpr int shift = 16, control = 17, alt = 18, system = 91;
constexpr bool isModifier(int key)
{
    return key == shift || key == control || key == alt || key == system;
}

} // namespace kobrlin::vk
