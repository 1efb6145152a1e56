#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

#include <vector>

// Tutorial hints, each shown once. The enabled byte and the shown flags are kept in the settings
// file with the game-mode settings.
class TutorialHints : public Ostrel::Singleton<TutorialHints> {
public:
    static constexpr u32 HintCount = 25;

    virtual ~TutorialHints() = default;

    u8 IsEnabled() const { return enabled_; }
    void SetEnabled(u8 enabled) { enabled_ = enabled; }
    bool WasShown(u8 n) const { return n < HintCount && shown_[n]; }
    // A copy of the shown flags in hint order.
    std::vector<bool> ShownFlags() const { return shown_; }
    // Replaces the flags; missing flags become false, extra ones are ignored.
    void SetShownFlags(const std::vector<bool>& flags)
    {
        shown_.assign(HintCount, false);
        for (u32 i = 0; i < HintCount && i < flags.size(); ++i)
            shown_[i] = flags[i];
    }
    void ResetShown() { shown_.assign(HintCount, false); }

private:
    u8 enabled_ = 1;
    std::vector<bool> shown_ = std::vector<bool>(HintCount, false);
};
