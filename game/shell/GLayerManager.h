#pragma once
// What a screen draws: a stack of GUI layers (one 2D scene each, drawn in index order) over a
// full-screen background scene, the orthographic GUI camera and the two fonts. It also defines the
// screen geometry every widget uses: world units of the GUI camera (the shorter screen side spans
// one unit centred on 0, x to the right, y downward) and their conversions to screen pixels.
#include "core/CameraOrtho.h"
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "render/Appearance.h"
#include "scene2d/Font.h"
#include "scene2d/Scene2D.h"

#include <map>
#include <vector>

class Sprite;
class SpriteGroup;

// A layer drawn with a shared appearance, remembered so that it can be reset.
struct LayerAppearanceEntry {
    u8 layer = 0;
    Ostrel::RefPtr<Ostrel::Appearance> appearance;
};

class GLayerManager : public Ostrel::Singleton<GLayerManager> {
public:
    GLayerManager();
    ~GLayerManager();
    GLayerManager(const GLayerManager&) = delete;
    GLayerManager& operator=(const GLayerManager&) = delete;

    // Layers. Indices count from 0 in order of addition; an index past the last layer is ignored.
    void AddLayers(u8 count);
    void RemoveAllLayers();
    u8 LayerCount() const { return static_cast<u8>(layers_.size()); }
    // The layer's scene; empty for an index past the last layer.
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> Layer(u8 layer) const;
    void AddNode(u8 layer, Ostrel::Graphics2D::IComponent2D* component);
    void AddNodeRef(u8 layer, const Ostrel::RefPtr<Ostrel::Graphics2D::IComponent2D>& component);
    void RemoveNode(u8 layer, Ostrel::Graphics2D::IComponent2D* component);
    void RemoveNodeRef(u8 layer, const Ostrel::RefPtr<Ostrel::Graphics2D::IComponent2D>& component);
    // The quads of every sprite of the group, in group order.
    void AddSpriteGroup(u8 layer, const SpriteGroup* group);
    void RemoveSpriteGroup(u8 layer, const SpriteGroup* group);
    // Draws the whole layer with one shared appearance. componentMaterialsOff 0: each component
    // still applies its own material (colour and alpha), the texture comes from the appearance.
    void SetLayerAppearance(u8 layer, Ostrel::RefPtr<Ostrel::Appearance> appearance, u8 componentMaterialsOff);
    void ResetLayerAppearances();

    // Background: the first sprite at the view's top-left corner and the second directly beneath
    // it; a lone first sprite is stretched over the whole view.
    void SetBackground(Sprite* first, Sprite* second);
    void ClearBackground();
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& Background() const { return background_; }
    // Put the background, then the layers in index order, on the renderer's 2D list of this frame.
    void QueueBackground() const;
    void QueueLayers() const;

    // The GUI camera "ortho", fitted to the screen and made the renderer's 2D camera.
    void CreateCamera();
    // Empty until CreateCamera.
    const Ostrel::RefPtr<Ostrel::CameraOrtho>& Camera() const { return camera_; }

    // The fonts' files.
    static constexpr const char* MainFontFile = "font/veravur_font.fnt";
    static constexpr const char* SecondFontFile = "font/second_font.fnt";
    // Fonts, loaded on first use; empty while the font file cannot be read.
    Ostrel::RefPtr<Ostrel::Font> MainFont();
    Ostrel::RefPtr<Ostrel::Font> SecondFont();
    void LoadMainFont(const char* path);
    void LoadSecondFont(const char* path);

    // Lengths between screen pixels and world units.
    f32 PixelsToWorldX(i32 px) const;
    f32 PixelsToWorldY(i32 py) const;
    i32 WorldToPixelsX(f32 w) const;
    i32 WorldToPixelsY(f32 h) const;
    // Edges of the camera's view; the top edge is the smallest y on screen.
    f32 ViewLeft() const;
    f32 ViewRight() const;
    f32 ViewTopEdge() const;
    f32 ViewBottomEdge() const;
    f32 ViewWidth() const;
    f32 ViewHeight() const;

private:
    struct ViewBox {
        f32 left;
        f32 right;
        f32 top;
        f32 bottom;
    };
    // The held camera's view; before the camera exists, the view it would have on this screen.
    ViewBox View() const;
    Ostrel::Graphics2D::Scene2D* LayerScene(u8 layer) const;

    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>> layers_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> background_;
    Ostrel::RefPtr<Ostrel::Font> mainFont_;
    Ostrel::RefPtr<Ostrel::Font> secondFont_;
    std::map<u8, LayerAppearanceEntry> layerAppearances_;
    Ostrel::RefPtr<Ostrel::CameraOrtho> camera_;
};

// The renderer's size in pixels; 1024 x 768 while there is no renderer.
f32 ScreenWidth();
f32 ScreenHeight();
