/*
 * Sets up a fresh generator on each call from the template's mode, rivers and shares, on the fixed
 * 6 by 8 grid; without a template the canvas stays untouched.
 */
#include "battle/BattleGroundCreator.h"

#include "battle/BattleGroundGenerator.h"

GeneratedBattleGroundCreator::GeneratedBattleGroundCreator(const BattleGroundTemplate* battleGroundTemplate)
    : template_(battleGroundTemplate)
{
}

void GeneratedBattleGroundCreator::Create(ICanvas* canvas)
{
    if (!template_)
        return;
    BattleGroundGenerator generator;
    generator.SetMode(template_->mode);
    generator.SetRivers(template_->rivers);
    generator.SetSize(BattleGroundGenerator::GridColumns, BattleGroundGenerator::GridRows);
    generator.Generate(canvas, template_->shares);
    generator.Reset();
}
