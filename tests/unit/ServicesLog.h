#pragma once
// A Services that records the switches the window's units turn and ignores the rest.
#include "app/Ports.h"

#include <vector>

namespace kobrlin {

class ServicesLog : public Services {
public:
    void showError(const std::string&) override {}
    void openUrl(const std::string&) override {}
    void requestClose() override {}
    void setTextInput(bool on) override { textInput.push_back(on); }
    void setCursor(const std::optional<CursorImage>&) override {}
    void presentPlayfield(const render::Surface&) override {}
    void musicRequested(bool start) override { music.push_back(start); }
    void musicSwitched(bool on) override { switched.push_back(on); }

    std::vector<bool> textInput;
    std::vector<bool> music;
    std::vector<bool> switched;
};

} // namespace kobrlin
