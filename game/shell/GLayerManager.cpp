/*
 * Keeps the 2D scenes that make up a screen and hands them to the renderer, background and layers
 * separately, so the caller sets the drawing order by the order of its queue calls. Access to a
 * single layer goes through one bounds-checked lookup, which makes a bad index harmless. All
 * geometry derives from View, which reads the camera if there is one and otherwise computes the
 * same kind of box from the screen size, so conversions work before CreateCamera. The renderer
 * gets only a plain pointer to the camera, while ownership stays here.
 */
#include "shell/GLayerManager.h"

#include "core/Engine.h"
#include "render/AssetLoader.h"
#include "render/Renderer.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::IComponent2D;
using Ostrel::Graphics2D::Scene2D;

namespace {
// Capacity only, not a limit: adding more layers makes the vector grow.
constexpr std::size_t ReservedLayers = 10;
constexpr f32 DefaultScreenWidth = 1024.0f;
constexpr f32 DefaultScreenHeight = 768.0f;

Ostrel::Renderer* TheRenderer()
{
    return Ostrel::Engine::Instance().renderer;
}

RefPtr<Ostrel::Font> LoadFont(const char* path)
{
    Ostrel::AssetLoader* loader = Ostrel::AssetLoader::Instance();
    return loader->Load<Ostrel::Font>(path);
}
} // namespace

f32 ScreenWidth()
{
    Ostrel::Renderer* renderer = TheRenderer();
    // Asked anew on each call, so conversions follow the renderer's current size.
    return renderer ? renderer->GetWidth() : DefaultScreenWidth;
}

f32 ScreenHeight()
{
    Ostrel::Renderer* renderer = TheRenderer();
    return renderer ? renderer->GetHeight() : DefaultScreenHeight;
}

GLayerManager::GLayerManager()
{
    layers_.reserve(ReservedLayers);
}

GLayerManager::~GLayerManager()
{
    mainFont_ = nullptr;
    secondFont_ = nullptr;
    background_ = nullptr;
    RemoveAllLayers();
    // The renderer keeps a plain pointer to its 2D camera: it must not outlive the camera.
    if (Ostrel::Renderer* renderer = TheRenderer(); renderer && camera_ && renderer->camera2D == camera_.Get())
        renderer->camera2D = nullptr;
    camera_ = nullptr;
}

void GLayerManager::AddLayers(u8 count)
{
    for (u8 i = 0; i < count; ++i) {
        layers_.emplace_back(new Scene2D());
        // Counts after the insertion, so the name carries the layer's own index: the third layer
        // is "layer 2". Further calls continue the numbering.
        layers_.back()->SetName("layer " + std::to_string(layers_.size() - 1));
    }
}

void GLayerManager::RemoveAllLayers()
{
    // Must precede the clear, because the reset finds the scenes by index. A scene that a caller
    // still holds through Layer would otherwise keep the shared appearance.
    ResetLayerAppearances();
    layers_.clear();
}

RefPtr<Scene2D> GLayerManager::Layer(u8 layer) const
{
    // The returned reference keeps the scene alive even after RemoveAllLayers, unlike the plain
    // pointer from LayerScene.
    return LayerScene(layer);
}

Scene2D* GLayerManager::LayerScene(u8 layer) const
{
    // With three layers, index 3 already gives null, which the callers take as nothing to do.
    return layer < layers_.size() ? layers_[layer].Get() : nullptr;
}

void GLayerManager::AddNode(u8 layer, IComponent2D* component)
{
    if (Scene2D* scene = LayerScene(layer))
        scene->Add(component);
}

void GLayerManager::AddNodeRef(u8 layer, const RefPtr<IComponent2D>& component)
{
    AddNode(layer, component.Get());
}

void GLayerManager::RemoveNode(u8 layer, IComponent2D* component)
{
    if (Scene2D* scene = LayerScene(layer))
        scene->Remove(component);
}

void GLayerManager::RemoveNodeRef(u8 layer, const RefPtr<IComponent2D>& component)
{
    RemoveNode(layer, component.Get());
}

void GLayerManager::AddSpriteGroup(u8 layer, const SpriteGroup* group)
{
    // The index is narrowed to u8, so a group may hold at most 256 sprites; index 256 would wrap
    // to 0.
    for (std::size_t i = 0; i < group->Count(); ++i)
        AddNode(layer, group->SpriteAt(static_cast<u8>(i))->Shape().Get());
}

void GLayerManager::RemoveSpriteGroup(u8 layer, const SpriteGroup* group)
{
    // Goes by the group's present contents: a sprite taken out of the group beforehand stays in
    // the layer.
    for (std::size_t i = 0; i < group->Count(); ++i)
        RemoveNode(layer, group->SpriteAt(static_cast<u8>(i))->Shape().Get());
}

void GLayerManager::SetLayerAppearance(u8 layer, RefPtr<Ostrel::Appearance> appearance, u8 componentMaterialsOff)
{
    Scene2D* scene = LayerScene(layer);
    if (!scene)
        return;
    // The record takes its copy before the last line moves the appearance away. An unknown layer
    // has returned by now and leaves no record.
    layerAppearances_.try_emplace(layer, LayerAppearanceEntry{layer, appearance});
    scene->SetUseSceneAppearance(true);
    scene->SetNoComponentMaterials(componentMaterialsOff != 0);
    scene->SetAppearance(std::move(appearance));
}

void GLayerManager::ResetLayerAppearances()
{
    for (auto& [layer, entry] : layerAppearances_) {
        // Layers that were never given a shared appearance have no record and are not touched.
        if (Scene2D* scene = LayerScene(layer)) {
            scene->SetUseSceneAppearance(false);
            scene->SetNoComponentMaterials(true);
            scene->SetAppearance(nullptr);
        }
        entry.appearance = nullptr;
    }
    layerAppearances_.clear();
}

void GLayerManager::SetBackground(Sprite* first, Sprite* second)
{
    // A new scene on each call drops the previous background as a whole. Positions are worked out
    // once, so a later change of view needs another call.
    background_ = new Scene2D();
    background_->SetName("background");
    const ViewBox view = View();
    Ostrel::Graphics2D::Rectangle2D& top = *first->Shape();
    top.SetPosition(view.left, view.top);
    if (second) {
        // With the view's top at -0.5 and a first sprite 0.75 high, the second starts at 0.25. It
        // is added before the first, which is therefore drawn over it where they overlap.
        second->Shape()->SetPosition(view.left, view.top + top.Height());
        background_->Add(second->Shape().Get());
    } else {
        // Resizes the sprite's own rectangle, so the new size remains on it after the background
        // is cleared.
        top.SetSize(view.right - view.left, view.bottom - view.top);
    }
    background_->Add(first->Shape().Get());
}

void GLayerManager::ClearBackground()
{
    background_ = nullptr;
}

void GLayerManager::QueueBackground() const
{
    if (background_)
        if (Ostrel::Renderer* renderer = TheRenderer())
            renderer->Queue2D(background_.Get());
}

void GLayerManager::QueueLayers() const
{
    if (Ostrel::Renderer* renderer = TheRenderer())
        for (const RefPtr<Scene2D>& layer : layers_)
            renderer->Queue2D(layer.Get());
}

void GLayerManager::CreateCamera()
{
    camera_ = new Ostrel::CameraOrtho("ortho");
    // Fitted before the renderer receives it. Without a renderer the camera is still kept, and
    // View uses it.
    camera_->FitToScreenAspect();
    if (Ostrel::Renderer* renderer = TheRenderer())
        renderer->camera2D = camera_.Get();
}

RefPtr<Ostrel::Font> GLayerManager::MainFont()
{
    // While loading fails the font stays empty, so each further call tries the file again.
    if (!mainFont_)
        LoadMainFont(MainFontFile);
    return mainFont_;
}

RefPtr<Ostrel::Font> GLayerManager::SecondFont()
{
    if (!secondFont_)
        LoadSecondFont(SecondFontFile);
    return secondFont_;
}

void GLayerManager::LoadMainFont(const char* path)
{
    mainFont_ = nullptr;
    mainFont_ = LoadFont(path);
}

void GLayerManager::LoadSecondFont(const char* path)
{
    // Releases the old font first, so that this object does not hold both during the load.
    secondFont_ = nullptr;
    secondFont_ = LoadFont(path);
}

GLayerManager::ViewBox GLayerManager::View() const
{
    if (camera_)
        return {camera_->Left(), camera_->Right(), camera_->Top(), camera_->Bottom()};
    // The shorter side spans one unit, as CameraOrtho fits itself.
    const f32 aspect = ScreenWidth() / ScreenHeight();
    // A 1024 x 768 screen has aspect 1.333 and gives x from -0.667 to 0.667 and y from -0.5 to
    // 0.5. At 768 x 1024 the aspect is 0.75 and the two ranges swap. A square screen takes the
    // second return, with 0.5 on all sides.
    if (aspect > 1.0f)
        return {-aspect * 0.5f, aspect * 0.5f, -0.5f, 0.5f};
    return {-0.5f, 0.5f, -0.5f / aspect, 0.5f / aspect};
}

// The quotient in double precision, the product rounded to f32 once.
f32 GLayerManager::PixelsToWorldX(i32 px) const
{
    const ViewBox view = View();
    // Half the screen width gives half the view: 512 of 1024 pixels in a view 1.333 wide is 0.667.
    // The sign is kept, so offsets to the left come out negative.
    return static_cast<f32>(static_cast<f64>(px) / ScreenWidth() * (view.right - view.left));
}

f32 GLayerManager::PixelsToWorldY(i32 py) const
{
    const ViewBox view = View();
    return static_cast<f32>(static_cast<f64>(py) / ScreenHeight() * (view.bottom - view.top));
}

i32 GLayerManager::WorldToPixelsX(f32 w) const
{
    const ViewBox view = View();
    const f32 pixels = ScreenWidth() * w / (view.right - view.left);
    // The cast drops the fraction toward zero, so a trip to world units and back can lose a pixel.
    // At 1024 pixels and a view 1.333 wide, 0.01 gives 7.68 and so 7, and -0.01 gives -7.
    return static_cast<i32>(pixels);
}

i32 GLayerManager::WorldToPixelsY(f32 h) const
{
    const ViewBox view = View();
    const f32 pixels = ScreenHeight() * h / (view.bottom - view.top);
    // Truncated like the horizontal case: 0.01 of a view one unit high on 768 pixels is 7.68, so
    // 7.
    return static_cast<i32>(pixels);
}

f32 GLayerManager::ViewLeft() const
{
    return View().left;
}

f32 GLayerManager::ViewRight() const
{
    return View().right;
}

f32 GLayerManager::ViewTopEdge() const
{
    return View().top;
}

f32 GLayerManager::ViewBottomEdge() const
{
    return View().bottom;
}

f32 GLayerManager::ViewWidth() const
{
    const ViewBox view = View();
    return view.right - view.left;
}

f32 GLayerManager::ViewHeight() const
{
    // One on a landscape screen with the fallback view; on a portrait one it exceeds one, as 1.333
    // for 768 x 1024.
    const ViewBox view = View();
    return view.bottom - view.top;
}
