#pragma once
// What a battle screen is given to make its battleground: Create paints a map onto the canvas.
// GeneratedBattleGroundCreator generates a fresh map from a battleground template each time.
#include "battle/BattleGroundTemplates.h"

class ICanvas;

class BattleGroundCreator {
public:
    virtual ~BattleGroundCreator() = default;
    virtual void Create(ICanvas* canvas) = 0;
};

class GeneratedBattleGroundCreator : public BattleGroundCreator {
public:
    // The template is not owned; it must outlive the creator.
    explicit GeneratedBattleGroundCreator(const BattleGroundTemplate* battleGroundTemplate);
    void Create(ICanvas* canvas) override;
    const BattleGroundTemplate* Template() const { return template_; }

private:
    const BattleGroundTemplate* template_;
};
