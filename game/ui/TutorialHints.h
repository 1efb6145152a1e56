#pragma once
// Tutorial hints: 25 short help texts, each shown once per installation the first time the player
// reaches its screen or situation, as paged text in the confirmation dialog. The enabled byte and
// the shown flags are kept in the settings file with the game-mode settings.
#include "core/Singleton.h"
#include "core/Types.h"

#include <functional>
#include <vector>

// What a hint opens: its title and its pages (from the language texts) and the framed flag.
struct TutorialHintContent {
    u8 hint = 0;
    const char16_t* title = nullptr;
    std::vector<const char16_t*> pages;
    u8 framed = 0;
};

class TutorialHints : public Ostrel::Singleton<TutorialHints> {
public:
    static constexpr u32 HintCount = 25;

    TutorialHints() = default;
    virtual ~TutorialHints() = default;

    u8 IsEnabled() const { return enabled_; }
    void SetEnabled(u8 enabled) { enabled_ = enabled; }
    // False for hint numbers from 25 up.
    bool WasShown(u8 n) const { return n < HintCount && shown_[n]; }
    // ShowOnce(n) would show the hint: enabled and not shown yet.
    bool WillShow(u8 n) const { return enabled_ && n < HintCount && !shown_[n]; }
    // Shows hint n when it was not shown yet and hints are enabled.
    void ShowOnce(u8 n, u8 framed);
    // Shows hint n whatever was shown before and marks it shown. Numbers from 25 up are ignored.
    void Show(u8 n, u8 framed);
    void ResetShown() { shown_.assign(HintCount, false); }
    // A copy of the shown flags in hint order.
    std::vector<bool> ShownFlags() const { return shown_; }
    // Replaces the flags; missing flags become false, extra ones are ignored.
    void SetShownFlags(const std::vector<bool>& flags);

    // Opens a hint's content; by default as a one-button paged dialog. Tests replace it.
    using Opener = std::function<void(const TutorialHintContent&)>;
    void SetOpener(Opener opener) { opener_ = std::move(opener); }

private:
    static void OpenInDialog(const TutorialHintContent& content);

    u8 enabled_ = 1;
    std::vector<bool> shown_ = std::vector<bool>(HintCount, false);
    Opener opener_;
};
