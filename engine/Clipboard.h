#pragma once
#include <string>

namespace engine {

// The device's clipboard, as the game's copy and paste of a save use it. The runtime
// starts with one of its own; a host with a system clipboard sets that.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// A clipboard that is just a text: the headless runner's (readable in its dump) and the
// tests'.
class MemoryClipboard final : public Clipboard {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

}  // namespace engine
