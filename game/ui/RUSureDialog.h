#pragma once
// The game's single modal dialog: one card on a panel in the middle of the screen with OK and
// optionally Cancel. Requests queue up and open one after the other; each answer runs the
// request's callback, closes it and opens the next. While a dialog is shown it takes all input
// and the screen under it is drawn but not updated.
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "render/Material.h"
#include "scene2d/Scene2D.h"
#include "ui/HighlightPulse.h"
#include "ui/UiCallback.h"

#include <deque>

class RUSureDialogCard;
class SpriteGroup;
class TexButton;

// One queued dialog; the dialog owns it (and its card) from the moment it is queued.
struct RUSureDialogRequest {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 width = 0.0f;
    f32 height = 0.0f;
    u8 backdrop = 0; // 1: the splash picture hides the screen; 0: the screen is dimmed
    UiCallback ok;
    UiCallback cancel;
    const char16_t* okLabel = u"OK";
    const char16_t* cancelLabel = u"Cancel";
    u32 okKey = 11;     // Enter
    u32 cancelKey = 12; // Escape
    u32 twoButtons = 1;
    RUSureDialogCard* card = nullptr;

    ~RUSureDialogRequest();
};

class RUSureDialog : public Ostrel::Singleton<RUSureDialog> {
public:
    RUSureDialog();
    virtual ~RUSureDialog();
    RUSureDialog(const RUSureDialog&) = delete;
    RUSureDialog& operator=(const RUSureDialog&) = delete;

    // Queues a request with the default area, labels and keys, and blanks the pointer tooltip.
    // Takes the card. unused has no effect.
    void Show(RUSureDialogCard* card, u32 twoButtons, UiCallback ok, UiCallback cancel, u32 unused = 0,
              u8 backdrop = 0);
    // Queues a request built by the caller (owned from now on).
    void ShowRequest(RUSureDialogRequest* request, u32 unused = 0);

    // False when no dialog is shown; otherwise true, having answered or not.
    bool HandleInput();
    void Update();
    void Draw();
    bool IsShown() const { return shown_ != 0; }

    // For tests and owners that inspect the open dialog.
    size_t QueuedCount() const { return queue_.size(); }
    RUSureDialogCard* OpenCard() const { return queue_.empty() ? nullptr : queue_.front()->card; }
    TexButton* OkButton() const { return okButton_; }
    TexButton* CancelButton() const { return cancelButton_; }
    SpriteGroup* Panel() const { return panel_; }
    const Ostrel::RefPtr<Ostrel::Material>& DimMaterial() const { return dimMaterial_; }
    const HighlightPulse& Pulse() const { return pulse_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& Scene() const { return scene_; }
    // What hides or dims the screen under the dialog, drawn before the dialog's scene. It is
    // still (Scene2D::SetStill): the screen under a dialog is not updated, so when the screen's
    // own scenes are still too the renderer keeps the dimmed picture and draws only the dialog.
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& BackdropScene() const { return backdrop_; }

private:
    void Enqueue(RUSureDialogRequest* request);
    void OpenFront();
    void LoadBackdropPicture();
    void LayoutFrame();
    void UpdateHover(f32 x, f32 y);
    void HoverButton(TexButton* hovered, TexButton* other);
    bool Answer(bool confirm);
    void CloseFront();
    TexButton* MakeButton(const char16_t* label);
    void DefaultArea(RUSureDialogRequest& request) const;

    u8 shown_ = 0;
    f32 area_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    HighlightPulse pulse_;
    Ostrel::RefPtr<Ostrel::Material> dimMaterial_;
    u32 twoButtons_ = 1;
    std::deque<RUSureDialogRequest*> queue_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> backdrop_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    SpriteGroup* panel_ = nullptr;
    SpriteGroup* backdropPicture_ = nullptr;
    TexButton* okButton_ = nullptr;
    TexButton* cancelButton_ = nullptr;
};
