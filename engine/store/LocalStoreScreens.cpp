/*
 * Builds and drives two overlay canvases, a sign-in notice and a rewarded-video screen. Each is
 * built inactive when first needed, then kept and switched on and off. The advert on screen is
 * held in video_: the buttons pass taps to it, and Refresh asks it for the seconds left and writes
 * them into the label and the bar. Refresh derives everything from the clock and the advert's
 * countdown, so it keeps no frame counters and a skipped frame causes no drift.
 */
#include "engine/store/LocalStoreScreens.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/store/LocalRewardVideoAd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Above every canvas of the game.
constexpr int kSignInOrder = 32000;
// One more than the notice's order, so the video sorts above the notice when both are open.
constexpr int kVideoOrder = 32001;

// The layout numbers below are units of this 1920 by 1080 reference picture, not screen pixels.
SceneObject& MakeCanvas(const char* name, int order) {
    Engine& e = Engine::Get();
    SceneObject& o = e.CreateObject(name, nullptr, &e.PersistentScene());
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.sortOrder = order;
    c.referenceResolution = {1920, 1080};
    c.matchWidthOrHeight = 0.5f;
    return o;
}

// A child rectangle: anchored at `anchor` (fractions of the parent), `pivot` placed at `position`.
SceneObject& MakeRect(SceneObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    SceneObject& o = Engine::Get().CreateObject(name, &parent.transform(), nullptr);
    RectTransform& r = o.AddComponent<RectTransform>();
    // Both anchors are the same point, so sizeDelta is the rectangle's full size.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.SetAnchoredPosition(position);
    return o;
}

SceneObject& MakeStretched(SceneObject& parent, const char* name) {
    SceneObject& o = Engine::Get().CreateObject(name, &parent.transform(), nullptr);
    RectTransform& r = o.AddComponent<RectTransform>();
    // The anchors span the whole parent, so a sizeDelta of zero means exactly the parent's size.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    r.SetAnchoredPosition({0, 0});
    return o;
}

// With `hit` false a tap passes through the image to what lies behind it. Only the video area and
// the skip control take hits, so the band and the progress bar do not swallow taps meant for the
// area.
Image& AddImage(SceneObject& o, Color color, bool hit) {
    Image& i = o.AddComponent<Image>();
    i.color = color;
    i.raycastTarget = hit;
    return i;
}

Text& AddText(SceneObject& o, const std::string& text, int size, TextAlignment alignment, Color color) {
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.color = color;
    t.wrap = false;
    return t;
}

}  // namespace

LocalStoreScreens::LocalStoreScreens() = default;
// The screens' objects belong to the engine's persistent scene and go with it.
LocalStoreScreens::~LocalStoreScreens() = default;

// Returns the notice's canvas, building it on the first call; null when it is not built yet and no
// engine runs, which callers must check.
SceneObject* LocalStoreScreens::SignInScreen() {
    if (signIn_) return signIn_.Get();
    if (!Engine::Current()) return nullptr;
    SceneObject& canvas = MakeCanvas("StoreSignInNotice", kSignInOrder);
    // Anchor and pivot are both the middle of the top edge, so y = -48 leaves a gap of 48 units:
    // the panel covers 48 to 180 units below the top.
    SceneObject& panel = MakeRect(canvas, "Panel", {0.5f, 1}, {0.5f, 1}, {0, -48}, {760, 132});
    AddImage(panel, {0.07f, 0.08f, 0.12f, 0.92f}, false);
    SceneObject& accent = MakeRect(panel, "Accent", {0, 0.5f}, {0, 0.5f}, {0, 0}, {10, 132});
    AddImage(accent, {0.98f, 0.62f, 0.16f, 1}, false);
    SceneObject& title = MakeRect(panel, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 18}, {700, 56});
    signInText_ = &AddText(title, "正在登录商店账号", 40, TextAlignment::MiddleCenter, {1, 1, 1, 1});
    SceneObject& note = MakeRect(panel, "Note", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -34}, {700, 40});
    AddText(note, "Quorvel · 本地商店", 26, TextAlignment::MiddleCenter, {0.72f, 0.75f, 0.82f, 1});
    canvas.SetActive(false);
    signIn_ = &canvas;
    return &canvas;
}

SceneObject* LocalStoreScreens::VideoScreen() {
    if (videoScreen_) return videoScreen_.Get();
    if (!Engine::Current()) return nullptr;
    SceneObject& canvas = MakeCanvas("StoreRewardVideoScreen", kVideoOrder);
    // The video area covers the game and takes every tap that misses the skip control.
    SceneObject& area = MakeStretched(canvas, "StoreRewardVideo");
    AddImage(area, {0.03f, 0.03f, 0.06f, 1}, true);
    // The handler looks video_ up at the moment of the tap, because this one screen serves one
    // advert after another.
    area.AddComponent<Button>().onClick.AddListener([this] {
        if (video_) video_->Click();
    });
    SceneObject& band = MakeRect(area, "Band", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {1920, 360});
    AddImage(band, {0.10f, 0.12f, 0.22f, 1}, false);
    SceneObject& title = MakeRect(area, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {1400, 110});
    AddText(title, "激励视频", 84, TextAlignment::MiddleCenter, {1, 1, 1, 1});
    SceneObject& sub = MakeRect(area, "Subtitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {1400, 60});
    AddText(sub, "Quorvel · 看完视频即可返回主菜单", 38, TextAlignment::MiddleCenter, {0.80f, 0.83f, 0.90f, 1});
    SceneObject& bar = MakeRect(area, "Progress", {0.5f, 0}, {0.5f, 0}, {0, 110}, {1280, 18});
    AddImage(bar, {1, 1, 1, 0.18f}, false);
    SceneObject& fill = MakeStretched(bar, "Fill");
    Image& fillImage = AddImage(fill, {0.98f, 0.62f, 0.16f, 1}, false);
    fillImage.imageType = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    // Starts empty; Refresh moves it from 0 to 1 as the countdown runs.
    fillImage.fillAmount = 0;
    progress_ = &fillImage;
    SceneObject& count = MakeRect(area, "StoreRewardVideoCountdown", {0, 1}, {0, 1}, {48, -40}, {420, 80});
    countdown_ = &AddText(count, "", 44, TextAlignment::MiddleLeft, {1, 1, 1, 1});
    SceneObject& skip = MakeRect(area, "StoreRewardVideoSkip", {1, 1}, {1, 1}, {-48, -40}, {220, 84});
    AddImage(skip, {1, 1, 1, 0.20f}, true);
    skip.AddComponent<Button>().onClick.AddListener([this] {
        if (video_) video_->Skip();
    });
    SceneObject& skipLabel = MakeStretched(skip, "Label");
    AddText(skipLabel, "跳过", 40, TextAlignment::MiddleCenter, {1, 1, 1, 1});
    canvas.SetActive(false);
    videoScreen_ = &canvas;
    return &canvas;
}

// The flag makes repeated calls do nothing, so the trace gets one event per change.
void LocalStoreScreens::ShowSignIn() {
    if (signInShown_) return;
    signInShown_ = true;
    if (SceneObject* s = SignInScreen()) s->SetActive(true);
    Trace::Event("store", {{"screen", "signIn"}, {"shown", true}});
}

void LocalStoreScreens::HideSignIn() {
    if (!signInShown_) return;
    signInShown_ = false;
    // Tests signIn_ instead of calling SignInScreen, so that hiding never builds the notice.
    if (signIn_) signIn_->SetActive(false);
    Trace::Event("store", {{"screen", "signIn"}, {"shown", false}});
}

void LocalStoreScreens::OpenVideo(std::shared_ptr<LocalRewardVideoAd> ad) {
    video_ = std::move(ad);
    // The time left at opening is taken as the video's whole length for the progress bar. The
    // advert's countdown must therefore be running before this call, as SecondsLeft gives 0 when
    // not showing.
    videoSeconds_ = video_ ? video_->SecondsLeft() : 0;
    if (SceneObject* s = VideoScreen()) s->SetActive(true);
    // Fills the label and the bar at once, so the screen does not open with the last video's text.
    Refresh();
    Trace::Event("store", {{"screen", "rewardVideo"}, {"shown", true}});
}

void LocalStoreScreens::CloseVideo(const LocalRewardVideoAd* ad) {
    // A close from an advert that is no longer on screen is ignored and leaves its successor's
    // video open.
    if (!video_ || video_.get() != ad) return;
    video_.reset();
    if (videoScreen_) videoScreen_->SetActive(false);
    Trace::Event("store", {{"screen", "rewardVideo"}, {"shown", false}});
}

// The label keeps its last text after a close, so video_ decides whether there is a countdown to
// report.
std::string LocalStoreScreens::CountdownText() const { return video_ && countdown_ ? countdown_->text : std::string(); }

void LocalStoreScreens::Refresh() {
    if (signInShown_ && signInText_) {
        // Gives 0 to 3 dots, one more each half second, over a cycle of two seconds: at 5.3 s,
        // 10.6 modulo 4 is 2.6, so two dots.
        int dots = static_cast<int>(std::fmod(Time::unscaledTime() * 2.0, 4.0));
        signInText_->text = "正在登录商店账号" + std::string(static_cast<size_t>(dots), '.');
    }
    if (video_) {
        double left = video_->SecondsLeft();
        // Rounds up, so 2.4 s left reads 3 and 0 appears only at the end. The small subtraction
        // keeps a rounding error such as 3.0000001 from reading 4.
        if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(left - 1e-6))) + " 秒后获得奖励";
        // With 0.75 s left of 3 s the bar is at 0.75. A video of zero length shows a full bar and
        // avoids a division by zero.
        if (progress_)
            progress_->fillAmount = videoSeconds_ > 0 ? static_cast<float>(1.0 - left / videoSeconds_) : 1.0f;
    }
}

}  // namespace engine
