#pragma once
// The console the tests drive: keys from a script, the pictures and text maps kept to be looked at.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/console.h"

namespace corvane {

// Keys come from a script; when it runs out the test fails at once instead of hanging. A '\x03' in
// it is Ctrl-C at the menus, as the terminal gives it.
class ScriptedConsole : public Console {
public:
    explicit ScriptedConsole(std::string keys = {}) : keys_(std::move(keys)) {}

    // The waiting work runs once before each key of the script (and before it runs out), as if
    // the key came a moment later.
    int ReadKey() override;
    // Only keys queued with PressDuringWork are seen as waiting, so a listing that polls for
    // an abort key does not swallow the keys meant for its later prompts.
    bool KeyPressed() override { return !busyKeys_.empty(); }

    void Type(const std::string& keys) { keys_ += keys; }

    // The display the test pretends to have, as StartGraphics would report it.
    void SetGraphicsAdapter(int code) { graphicsAdapter_ = code; }
    int GraphicsDetections() const { return graphicsDetections_; }
    void ShowPicture(const Surface& surface) override;
    void RemovePicture() override;
    // The last picture shown, whether it is still up, and how many were shown.
    const std::optional<Surface>& LastPicture() const { return lastPicture_; }
    bool PictureShowing() const { return pictureShowing_; }
    int PicturesShown() const { return picturesShown_; }
    // The window a text map is drawn for (80 x 25 unless set), and the last text map shown.
    void SetTextMapWindow(int columns, int rows) { textMapColumns_ = columns, textMapRows_ = rows; }
    void ShowTextMap(const TextMapRenderer& render) override;
    void RemoveTextMap() override { textMapShowing_ = false; }
    const std::optional<CellFrame>& LastTextMap() const { return lastTextMap_; }
    bool TextMapShowing() const { return textMapShowing_; }
    int TextMapsShown() const { return textMapsShown_; }
    void PressDuringWork(const std::string& keys) { busyKeys_ += keys; }
    void SetTitle(const std::string& title) override { title_ = title; }
    const std::string& Title() const { return title_; }
    bool ScriptDone() const { return position_ >= keys_.size() && busyKeys_.empty(); }
    std::size_t KeysLeft() const { return keys_.size() - position_; }

protected:
    int DetectGraphicsAdapter() override;

private:
    std::string keys_;
    std::size_t position_ = 0;
    std::string busyKeys_;
    int graphicsAdapter_ = GraphicsAdapter::NotFound;
    int graphicsDetections_ = 0;
    std::optional<Surface> lastPicture_;
    bool pictureShowing_ = false;
    int picturesShown_ = 0;
    int textMapColumns_ = Width, textMapRows_ = Height;
    std::optional<CellFrame> lastTextMap_;
    bool textMapShowing_ = false;
    int textMapsShown_ = 0;
    std::string title_;
};

class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvane
