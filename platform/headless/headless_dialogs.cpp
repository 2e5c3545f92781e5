/*
 * Plays the user's part in modal, modeless and common dialogs from queues that a test fills
 * beforehand. Each modal run or chooser takes the front entry of its queue, and a step reaches its
 * dialog through a DialogDriver while a Window is attached by DialogEvents. A mismatch is added to
 * problems_, which the drivers share, instead of stopping the program. Entries must be pushed
 * before the code that opens the dialogs runs, in the order in which they will open.
 */
#include "platform/headless/headless_dialogs.h"

#include "platform/ui/dialog_events.h"

namespace plat::headless {

// The window of a dialog run here: nothing to show, so it only notes the end of a run.
class HeadlessDialogs::Window : public ui::DialogWindow {
 public:
  void ControlChanged(int) override {}
  void CaptionChanged() override {}
  void Repaint(int) override {}
  void Focus(int) override {}
  void EndModal(int) override {}
};

// The old backend is read before the body installs this one. Nested instances must go in reverse
// order, since each puts back the backend it found.
HeadlessDialogs::HeadlessDialogs() : previous_(&ui::CurrentDialogBackend()) {
  ui::SetDialogBackend(this);
}

// The loop takes the first entry afresh on each pass, because DestroyModeless erases it from the
// map.
HeadlessDialogs::~HeadlessDialogs() {
  // Dialogs still open modeless lose their window with this backend.
  while (!modeless_.empty()) DestroyModeless(*modeless_.begin()->first);
  ui::SetDialogBackend(previous_);
}

void HeadlessDialogs::Expect(int idd, Step step) { steps_.push_back({idd, std::move(step)}); }

void HeadlessDialogs::QueueInput(int idd, Step step) { input_.push_back({idd, std::move(step)}); }

void HeadlessDialogs::AnswerFileDialog(std::vector<std::string> paths, Step panel_step) {
  file_answers_.push_back({std::move(paths), std::move(panel_step)});
}

void HeadlessDialogs::AnswerFolder(std::optional<std::string> folder) {
  folder_answers_.push_back(std::move(folder));
}

void HeadlessDialogs::AnswerColour(std::optional<uint32_t> colour) {
  colour_answers_.push_back(colour);
}

void HeadlessDialogs::AnswerFont(std::optional<ui::FontChoice> font) {
  font_answers_.push_back(std::move(font));
}

// A step meant for another dialog stays at the front: if 165 is expected and 170 runs, 170 is
// cancelled and the step for 165 still waits.
int HeadlessDialogs::RunModal(ui::Dialog& dialog) {
  const std::string name = "dialog " + std::to_string(dialog.idd());
  ran_.push_back(dialog.idd());
  Step step;
  if (steps_.empty()) {
    Problem(name + " ran without a step");
  } else if (steps_.front().idd != dialog.idd()) {
    Problem(name + " ran where dialog " + std::to_string(steps_.front().idd) +
            " was expected");
  } else {
    // The step leaves the queue before it runs, so a dialog opened from inside it finds the
    // following step at the front.
    step = std::move(steps_.front().step);
    steps_.pop_front();
  }
  Window window;
  ui::DialogEvents::Attach(dialog, &window);
  // Attaching can already end the dialog; its step is then used up without being run.
  if (!dialog.ended() && step) {
    DialogDriver driver(dialog, &problems_);
    step(driver);
  }
  if (!dialog.ended()) {
    if (step) Problem(name + " was left open by its step");
    dialog.EndDialog(ui::kIdCancel);
  }
  // The window is a local variable, so the dialog must let go of it before this function returns.
  ui::DialogEvents::Detach(dialog);
  return dialog.result();
}

bool HeadlessDialogs::CreateModeless(ui::Dialog& dialog) {
  auto window = std::make_unique<Window>();
  Window* w = window.get();
  // The entry is in the map before Attach, so a DestroyModeless call made while the dialog is
  // being attached finds it. The map owns the window; w stays valid after the move.
  modeless_[&dialog] = std::move(window);
  ui::DialogEvents::Attach(dialog, w);
  return true;
}

void HeadlessDialogs::DestroyModeless(ui::Dialog& dialog) {
  auto it = modeless_.find(&dialog);
  if (it == modeless_.end()) return;
  // Detach comes first because erasing the entry destroys the window the dialog is attached to.
  ui::DialogEvents::Detach(dialog);
  modeless_.erase(it);
}

void HeadlessDialogs::PumpMessages() {
  // Input queued while the pump runs waits for the next pump.
  std::deque<Scripted> waiting;
  waiting.swap(input_);
  for (Scripted& s : waiting) {
    ui::Dialog* target = nullptr;
    // The dialog is looked up anew for each input, since an earlier step may have opened or closed
    // one.
    for (auto& [dialog, window] : modeless_) {
      if (dialog->idd() == s.idd) target = dialog;
    }
    if (!target) {
      Problem("input for dialog " + std::to_string(s.idd) + " found it closed");
      continue;
    }
    DialogDriver driver(*target, &problems_);
    s.step(driver);
  }
}

int HeadlessDialogs::RunFileDialog(const ui::FileDialogRequest& request,
                                   ui::FileDialogResult* result) {
  file_requests_.push_back(request);
  FileAnswer answer;
  if (file_answers_.empty()) {
    Problem("a file dialog ran without an answer");
  } else {
    answer = std::move(file_answers_.front());
    file_answers_.pop_front();
  }
  Window window;
  if (request.panel) {
    ui::DialogEvents::Attach(*request.panel, &window);
    // The panel step runs even when the answer has no paths, so a test can change options and then
    // cancel.
    if (answer.panel_step) {
      DialogDriver driver(*request.panel, &problems_);
      answer.panel_step(driver);
    }
    ui::DialogEvents::Detach(*request.panel);
  }
  if (answer.paths.empty()) return ui::kIdCancel;
  if (!request.multi_select && answer.paths.size() > 1) answer.paths.resize(1);
  result->paths = std::move(answer.paths);
  result->filter_index = request.filter_index;
  return ui::kIdOk;
}

// A missing answer is noted as a problem, while a queued nullopt is a plain Cancel. Both return
// false and leave the caller's value as it was; the colour and font choosers follow the same rule.
bool HeadlessDialogs::ChooseFolder(std::string* folder, std::string_view) {
  if (folder_answers_.empty()) {
    Problem("a folder chooser ran without an answer");
    return false;
  }
  std::optional<std::string> answer = std::move(folder_answers_.front());
  folder_answers_.pop_front();
  if (!answer) return false;
  *folder = std::move(*answer);
  return true;
}

bool HeadlessDialogs::ChooseColour(uint32_t* colour) {
  if (colour_answers_.empty()) {
    Problem("a colour chooser ran without an answer");
    return false;
  }
  std::optional<uint32_t> answer = colour_answers_.front();
  colour_answers_.pop_front();
  if (!answer) return false;
  *colour = *answer;
  return true;
}

bool HeadlessDialogs::ChooseFont(ui::FontChoice* font) {
  if (font_answers_.empty()) {
    Problem("a font chooser ran without an answer");
    return false;
  }
  std::optional<ui::FontChoice> answer = std::move(font_answers_.front());
  font_answers_.pop_front();
  if (!answer) return false;
  *font = std::move(*answer);
  return true;
}

}  // namespace plat::headless
