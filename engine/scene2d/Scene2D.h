#pragma once
// An ordered list of 2D components, drawn by the renderer in insertion order (a component added
// later is drawn over earlier ones). A scene may apply one appearance to all its components.
#include "core/RefPtr.h"
#include "render/Appearance.h"
#include "render/IAssetData.h"
#include "scene2d/IComponent2D.h"
#include "scene2d/IRenderable2D.h"

#include <list>
#include <string>
#include <utility>

namespace Ostrel::Graphics2D {

class DrawStateRecord;

class Scene2D : public IRenderable2D, public IAssetData {
    OSTREL_OBJECT_TYPE(Scene2D, IAssetData)

    using ComponentList = std::list<RefPtr<IComponent2D>>;
    // Called before the scene's components are drawn, with the user argument and the list.
    using PreRenderCallback = void (*)(u32 userArgument, ComponentList* components);

    Scene2D() = default;
    Scene2D(const Scene2D&) = delete;
    Scene2D& operator=(const Scene2D&) = delete;
    // Unloads when loaded, then releases the appearance, then every component.
    ~Scene2D() override;

    // Nothing: scenes are drawn by the renderer's 2D pass.
    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;
    // Appends the component and holds one reference; null and components already in the scene
    // are ignored.
    virtual void Add(IComponent2D* component);
    // Unlinks the entry of the component and releases it; null and absent ones are ignored.
    virtual void Remove(IComponent2D* component);
    // Releases every component.
    virtual void Clear();

    // Builds the scene from a scene file (SceneFileReader.h), replacing its components; the
    // parameters are not used.
    // False, with the reason on standard error, for bytes that are not a scene file.
    bool Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters) override;
    void Unload() override {}

    ComponentList& Components() { return components_; }
    const ComponentList& Components() const { return components_; }
    bool Contains(const IComponent2D* component) const;

    void SetPreRender(PreRenderCallback callback, u32 userArgument)
    {
        preRender_ = callback;
        preRenderArgument_ = userArgument;
    }
    // Runs the pre-render callback, when there is one.
    void RunPreRender();

    // When set (with an appearance), the scene's appearance is applied around all its
    // components, which then apply only their materials or nothing (NoComponentMaterials).
    void SetUseSceneAppearance(bool on) { useSceneAppearance_ = on ? 1 : 0; }
    bool UsesSceneAppearance() const { return useSceneAppearance_ != 0; }
    void SetNoComponentMaterials(bool on) { noComponentMaterials_ = on ? 1 : 0; }
    bool NoComponentMaterials() const { return noComponentMaterials_ != 0; }
    void SetAppearance(RefPtr<Appearance> appearance) { appearance_ = std::move(appearance); }
    const RefPtr<Appearance>& GetAppearance() const { return appearance_; }

    // A still scene seldom changes (a battlefield's ground, a screen's background): the renderer
    // may keep what it drew and show that again while nothing that decides its drawing changed.
    void SetStill(bool still) { still_ = still ? 1 : 0; }
    bool IsStill() const { return still_ != 0; }
    // Writes down all that decides how the scene is drawn (DrawStateRecord.h); false when a
    // component cannot tell or a pre-render callback may change it at every frame.
    bool RecordDrawState(DrawStateRecord& record) const;

    // A name for reports about the scene's drawing (the renderer's checks); empty by default.
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Name() const { return name_; }

private:
    ComponentList components_;
    u32 preRenderArgument_ = 0;
    PreRenderCallback preRender_ = nullptr;
    u8 useSceneAppearance_ = 0;
    u8 noComponentMaterials_ = 0;
    u8 still_ = 0;
    RefPtr<Appearance> appearance_;
    std::string name_;
};

} // namespace Ostrel::Graphics2D
