/*
 * Records the order of calls across several screens as one list of strings that a test can
 * compare.
 */
#pragma once
#include "ui/IGameState.h"

#include <string>
#include <vector>

// A screen that writes every call it receives into a shared log as "<name>.<call>".
class RecordingScreen : public IGameState {
public:
    RecordingScreen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // Deletion is logged as well, so the log must outlive the screen.
    ~RecordingScreen() override { Record("delete"); }

    void Load() override { Record("Load"); }
    void Unload() override { Record("Unload"); }
    void Activate() override { Record("Activate"); }
    void Deactivate() override { Record("Deactivate"); }
    bool HandleInput() override
    {
        Record("HandleInput");
        return takesInput;
    }
    void Draw() override { Record("Draw"); }
    void Update() override { Record("Update"); }

    // The answer HandleInput gives after logging; public so that a test can change it.
    bool takesInput = true;

protected:
    void Record(const char* call) { log_.push_back(name_ + "." + call); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};
