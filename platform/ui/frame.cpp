/*
 * Keeps one process-wide pointer to the frame platform, which its installer must keep alive.
 */
#include "platform/ui/frame.h"

namespace plat::ui {
namespace {
FramePlatform* g_frame_platform = nullptr;
}  // namespace

FramePlatform* CurrentFramePlatform() { return g_frame_platform; }

void SetFramePlatform(FramePlatform* platform) { g_frame_platform = platform; }

}  // namespace plat::ui
