#include "engine/console/ConsoleOverlay.h"

#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextCache.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

namespace hk {

namespace {

constexpr float BaseFontPixels = 16.0f; // at 720 pixels of height
constexpr float Margin = 12.0f;         // pixels at scale 1, around the overlay's windows
constexpr float TriggerSize = 56.0f;
constexpr ImGuiWindowFlags FixedWindow = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
constexpr ImGuiWindowFlags Passive = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize;

bool Inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height; }

ImVec4 LevelColour(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning: return {1.0f, 0.82f, 0.35f, 1.0f};
    case LogLevel::Error: return {1.0f, 0.45f, 0.45f, 1.0f};
    default: return {0.88f, 0.9f, 0.95f, 1.0f};
    }
}

// Categories of the options of one kind, in order of first appearance.
std::vector<std::string> CategoriesOf(bool text)
{
    std::vector<std::string> out;
    for (const ConsoleOption& o : Console::Options()) {
        if ((o.kind == ConsoleOptionKind::Text) != text) continue;
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    }
    return out;
}

std::string ValueOf(const ConsoleOption& o) { return o.get ? o.get() : std::string(); }

} // namespace

ConsoleOverlay::ConsoleOverlay()
{
    Input::SetOverlay(this);
    // Keys, text, the wheel and focus for Dear ImGui's SDL2 backend; pointers come as fingers.
    eventSubscription = Platform::EventReceived.Subscribe([this](const SDL_Event& e) {
        if (!context) return;
        switch (e.type) {
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_MOUSEWHEEL: case SDL_WINDOWEVENT:
            ImGui::SetCurrentContext(context);
            ImGui_ImplSDL2_ProcessEvent(&e);
            break;
        default: break;
        }
    }, this);
}

ConsoleOverlay::~ConsoleOverlay()
{
    Platform::EventReceived.Unsubscribe(eventSubscription);
    if (Input::Overlay() == this) Input::SetOverlay(nullptr);
    StopImGui();
}

bool ConsoleOverlay::StartImGui()
{
    if (context) return true;
    if (!Platform::Window() || !Platform::Renderer()) return false;
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(Platform::Window());
    ImGui_ImplSDLRenderer_Init(Platform::Renderer());
    FitScale();
    lastFrameStart = SDL_GetPerformanceCounter();
    return true;
}

void ConsoleOverlay::StopImGui()
{
    if (!context) return;
    ImGui::SetCurrentContext(context);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    context = nullptr;
    scale = 0.0f;
}

// Text and spacing grow with the screen: 1 at 720 pixels of height, never below 1.
void ConsoleOverlay::FitScale()
{
    float wanted = std::clamp(static_cast<float>(Platform::DrawableHeight()) / 720.0f, 1.0f, 4.0f);
    if (std::abs(wanted - scale) < 0.05f) return;
    scale = wanted;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    ImFont* font = io.Fonts->AddFontFromFileTTF(TextCache::RegularFontPath, BaseFontPixels * scale, &config);
    if (!font) {
        Log::Warn(std::string("Console: ") + TextCache::RegularFontPath + " not found; the built-in font is used");
        config.SizePixels = 13.0f * scale;
        io.Fonts->AddFontDefault(&config);
    }
    ImGui::GetStyle() = ImGuiStyle();
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 4.0f;
    style.ScaleAllSizes(scale);
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
}

Rect ConsoleOverlay::Area() const
{
    Vec2 size = Platform::DrawableSize();
    Rect whole{0.0f, 0.0f, size.x, size.y};
    if (!Console::UsesMainCamera()) return whole;
    const Camera* camera = Camera::main();
    return camera ? camera->PixelRect() : whole;
}

Rect ConsoleOverlay::TriggerRect() const
{
    Rect a = Area();
    float s = std::max(scale, 1.0f);
    float side = TriggerSize * s;
    return {a.x + Margin * s, a.y + a.height - side - Margin * s, side, side};
}

Rect ConsoleOverlay::PanelRect() const
{
    Rect a = Area();
    float s = std::max(scale, 1.0f);
    float w = std::min(a.width - 2 * Margin * s, 760.0f * s);
    Rect t = TriggerRect();
    float h = t.y - a.y - 2 * Margin * s;
    return {a.x + Margin * s, a.y + Margin * s, w, std::max(h, 100.0f)};
}

bool ConsoleOverlay::Captures(Vec2 p) const
{
    if (!context || !Console::IsInitialised()) return false;
    if (Console::TriggerShown() && Inside(TriggerRect(), p)) return true;
    return Console::IsShown() && Inside(PanelRect(), p);
}

void ConsoleOverlay::Pointer(const FingerEvent& e)
{
    switch (e.kind) {
    case FingerEvent::Kind::Down:
        ++pointerCount;
        if (pointerCount == 1 && (e.position.x != pointer.x || e.position.y != pointer.y)) settling = true;
        pointer = e.position;
        pointerDown = true;
        pressLatched = true;
        break;
    case FingerEvent::Kind::Move: pointer = e.position; break;
    case FingerEvent::Kind::Up:
    case FingerEvent::Kind::Cancel:
        pointerCount = std::max(0, pointerCount - 1);
        pointerDown = pointerCount > 0;
        break;
    }
}

void ConsoleOverlay::Hover(Vec2 p)
{
    if (!pointerDown) pointer = p;
}

bool ConsoleOverlay::WantsKeyboard() const { return context && (Console::IsShown() || keyboardWanted); }

void ConsoleOverlay::ReadInput()
{
    if (!context) return;
    Uint64 now = SDL_GetPerformanceCounter();
    frameMs[static_cast<size_t>(graphAt)] = static_cast<float>(now - lastFrameStart) * 1000.0f / static_cast<float>(SDL_GetPerformanceFrequency());
    physicsMs[static_cast<size_t>(graphAt)] = stepMsThisFrame;
    graphAt = (graphAt + 1) % GraphFrames;
    lastFrameStart = now;
    stepMsThisFrame = 0.0f;
}

void ConsoleOverlay::FixedStep(float)
{
    if (!context) return;
    if (PhysicsSystem* physics = PhysicsSystem::Current()) stepMsThisFrame += physics->B2World().GetProfile().step;
}

void ConsoleOverlay::AfterUpdate()
{
    if (!Console::IsInitialised()) return;
    if (!context && !StartImGui()) return;
    ImGui::SetCurrentContext(context);
    FitScale();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The game's own pointer and time, over whatever the backend read from the system.
    ImGuiIO& io = ImGui::GetIO();
    Vec2 size = Platform::DrawableSize();
    io.DisplaySize = ImVec2(size.x, size.y);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = std::max(Time::unscaledDeltaTime, 1.0e-4f);
    io.MousePos = ImVec2(pointer.x, pointer.y);
    for (bool& down : io.MouseDown) down = false;
    if (settling) {
        settling = false; // the press waits for the next frame, still latched
    } else {
        io.MouseDown[0] = pointerDown || pressLatched;
        pressLatched = false;
    }

    ImGui::NewFrame();
    if (Console::TriggerShown()) DrawTrigger();
    if (Console::IsShown()) {
        DrawPanel();
    } else {
        DrawPinned();
    }
    if (Console::ProfilerDocked() && !Console::IsShown()) DrawDockedGraph();
    ImGui::Render();
    keyboardWanted = io.WantTextInput;
}

void ConsoleOverlay::Render(float)
{
    if (!context || !Console::IsInitialised()) return;
    ImGui::SetCurrentContext(context);
    ImDrawData* data = ImGui::GetDrawData();
    if (data && data->Valid) ImGui_ImplSDLRenderer_RenderDrawData(data);
}

void ConsoleOverlay::DrawTrigger()
{
    Rect r = TriggerRect();
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    ImGui::SetNextWindowBgAlpha(0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##ConsoleTrigger", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.12f, 0.14f, 0.25f, 0.85f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, r.width * 0.5f);
    if (ImGui::Button(Console::IsShown() ? "X" : "DEV", ImVec2(r.width, r.height))) {
        bool open = !Console::IsShown();
        Console::SetShown(open);
        Log::Info(open ? "Console: opened" : "Console: closed");
    }
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void ConsoleOverlay::DrawPanel()
{
    Rect r = PanelRect();
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    ImGui::SetNextWindowBgAlpha(0.92f);
    bool open = true;
    ImGui::Begin("Hookling console", &open, FixedWindow);
    if (ImGui::BeginTabBar("##ConsoleTabs")) {
        if (ImGui::BeginTabItem("Log")) {
            DrawLog();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Options")) {
            DrawOptions();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Status")) {
            DrawStatus();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Profiler")) {
            DrawGraph(false);
            bool docked = Console::ProfilerDocked();
            if (ImGui::Checkbox("Dock the graph in a corner while the console is closed", &docked)) Console::SetProfilerDocked(docked);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
    if (!open) {
        Console::SetShown(false);
        Log::Info("Console: closed");
    }
}

void ConsoleOverlay::DrawLog()
{
    ImGui::Checkbox("Info", &showInfo);
    ImGui::SameLine();
    ImGui::Checkbox("Warnings", &showWarnings);
    ImGui::SameLine();
    ImGui::Checkbox("Errors", &showErrors);
    ImGui::SameLine();
    ImGui::Checkbox("Follow", &followLog);
    ImGui::SameLine();
    if (ImGui::Button("Clear")) Console::ClearLog();
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter (words, -excluded)", filter, sizeof filter);
    ImGuiTextFilter words(filter);
    ImGui::BeginChild("##log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const ConsoleLogLine& line : Console::LogLines()) {
        bool shown = line.level == LogLevel::Error ? showErrors : line.level == LogLevel::Warning ? showWarnings : showInfo;
        if (!shown || !words.PassFilter(line.text.c_str())) continue;
        ImGui::PushStyleColor(ImGuiCol_Text, LevelColour(line.level));
        ImGui::TextUnformatted(line.text.c_str());
        ImGui::PopStyleColor();
    }
    if (followLog && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void ConsoleOverlay::DrawOptions()
{
    for (const std::string& category : CategoriesOf(false)) {
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        ImGui::PushID(category.c_str());
        int id = 0;
        for (const ConsoleOption& o : Console::Options()) {
            if (o.category != category || o.kind == ConsoleOptionKind::Text) continue;
            ImGui::PushID(id++);
            if (o.kind == ConsoleOptionKind::Switch) {
                bool on = o.getSwitch && o.getSwitch();
                if (ImGui::Checkbox(o.name.c_str(), &on) && o.setSwitch) o.setSwitch(on);
            } else if (ImGui::Button(o.name.c_str()) && o.invoke) {
                o.invoke();
            }
            ImGui::PopID();
        }
        ImGui::PopID();
    }
}

void ConsoleOverlay::DrawStatus()
{
    const std::vector<ConsoleOption>& options = Console::Options();
    for (const std::string& category : CategoriesOf(true)) {
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        if (ImGui::BeginTable(category.c_str(), 3, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("pin", ImGuiTableColumnFlags_WidthFixed);
            ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthStretch, 1.0f);
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 2.0f);
            for (size_t i = 0; i < options.size(); ++i) {
                const ConsoleOption& o = options[i];
                if (o.category != category || o.kind != ConsoleOptionKind::Text) continue;
                ImGui::PushID(static_cast<int>(i));
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                bool pinned = o.pinned;
                if (ImGui::Checkbox("##pin", &pinned)) Console::SetPinned(static_cast<int>(i), pinned);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(o.name.c_str());
                ImGui::TableNextColumn();
                ImGui::TextWrapped("%s", ValueOf(o).c_str());
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
    }
}

void ConsoleOverlay::DrawGraph(bool compact)
{
    // Oldest first, so the graph scrolls to the left.
    std::array<float, GraphFrames> frames{}, steps{};
    float maxFrame = 0, sumFrame = 0, maxStep = 0, sumStep = 0;
    for (int i = 0; i < GraphFrames; ++i) {
        size_t from = static_cast<size_t>((graphAt + i) % GraphFrames);
        frames[static_cast<size_t>(i)] = frameMs[from];
        steps[static_cast<size_t>(i)] = physicsMs[from];
        maxFrame = std::max(maxFrame, frameMs[from]);
        maxStep = std::max(maxStep, physicsMs[from]);
        sumFrame += frameMs[from];
        sumStep += physicsMs[from];
    }
    float top = std::max(maxFrame, 1.0f);
    float width = compact ? 220.0f * scale : -1.0f;
    float height = (compact ? 40.0f : 90.0f) * scale;
    char overlay[96];
    std::snprintf(overlay, sizeof overlay, "frame %.2f ms (avg %.2f, max %.2f)", frames.back(), sumFrame / GraphFrames, maxFrame);
    ImGui::PlotLines("##frame", frames.data(), GraphFrames, 0, overlay, 0.0f, top, ImVec2(width, height));
    std::snprintf(overlay, sizeof overlay, "physics %.2f ms (avg %.2f, max %.2f)", steps.back(), sumStep / GraphFrames, maxStep);
    ImGui::PlotHistogram("##physics", steps.data(), GraphFrames, 0, overlay, 0.0f, std::max(maxStep, 0.5f), ImVec2(width, height));
    if (!compact) {
        ImGui::TextWrapped("Frame: wall-clock milliseconds from one frame's start to the next. Physics: Box2D's own "
                           "step time, summed over the frame's fixed steps.");
    }
}

void ConsoleOverlay::DrawPinned()
{
    if (!Console::AnyPinned()) return;
    Rect a = Area();
    ImGui::SetNextWindowPos(ImVec2(a.x + Margin * scale, a.y + Margin * scale));
    ImGui::SetNextWindowBgAlpha(0.55f);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(a.width * 0.5f, a.height * 0.8f));
    ImGui::Begin("##Pinned", nullptr, Passive);
    for (const ConsoleOption& o : Console::Options()) {
        if (!o.pinned) continue;
        if (o.kind == ConsoleOptionKind::Switch) {
            ImGui::Text("%s: %s", o.name.c_str(), o.getSwitch && o.getSwitch() ? "on" : "off");
        } else if (o.kind == ConsoleOptionKind::Text) {
            ImGui::TextWrapped("%s: %s", o.name.c_str(), ValueOf(o).c_str());
        }
    }
    ImGui::End();
}

void ConsoleOverlay::DrawDockedGraph()
{
    Rect a = Area();
    ImGui::SetNextWindowPos(ImVec2(a.x + a.width - Margin * scale, a.y + a.height - Margin * scale), ImGuiCond_Always, ImVec2(1.0f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.55f);
    ImGui::Begin("##DockedGraph", nullptr, Passive);
    DrawGraph(true);
    ImGui::End();
}

} // namespace hk
