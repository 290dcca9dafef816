#include "editor_window.h"

#include <cstdio>
#include <vector>

#if !defined(_WIN32)
#include <png.h>
#endif

using namespace Steinberg;

std::unique_ptr<EditorWindowSession> EditorWindowSession::open(Vst::IEditController* controller,
                                                               std::string* error) {
  std::unique_ptr<EditorWindowSession> session(new EditorWindowSession);
#if defined(_WIN32)
  session->window_ = Win32::EditorWindow::create(error);
#else
  session->loop_ = new Linux::PollRunLoop;
  session->window_ = Linux::EditorWindow::create(session->loop_, error);
#endif
  if (session->window_ == nullptr) return nullptr;
  session->view_ = controller->createView(Vst::ViewType::kEditor);
  if (session->view_ == nullptr) {
    *error = "the module's controller offers no editor view";
    return nullptr;
  }
  const tresult attached = session->window_->embed(session->view_);
  if (attached != kResultTrue) {
    *error = "the editor view refused the window (attached gave " + std::to_string(attached) + ")";
    return nullptr;
  }
  return session;
}

#if defined(_WIN32)

EditorWindowSession::~EditorWindowSession() {
  if (window_ != nullptr) window_->remove();
  window_.reset();
  if (view_ != nullptr) view_->release();
}

void EditorWindowSession::pump() { window_->pump(); }

void EditorWindowSession::pumpFor(int milliseconds) { window_->pumpFor(milliseconds); }

bool EditorWindowSession::savePng(const std::string& path, std::string* error) {
  return window_->savePng(path, error);
}

#else

EditorWindowSession::~EditorWindowSession() {
  if (window_ != nullptr) window_->remove();
  window_.reset();
  if (view_ != nullptr) view_->release();
  if (loop_ != nullptr) loop_->release();
}

void EditorWindowSession::pump() { loop_->runOnce(0); }

void EditorWindowSession::pumpFor(int milliseconds) { loop_->runFor(milliseconds); }

namespace {

// libpng reports failures by longjmp: nothing here is changed after the
// setjmp that is read after it.
bool EncodePng(std::FILE* file, const std::uint32_t* pixels, int width, int height, png_byte* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EditorWindowSession::savePng(const std::string& path, std::string* error) {
  std::vector<std::uint32_t> pixels;
  if (!window_->capture(&pixels)) {
    *error = "the X server gave no picture of the window";
    return false;
  }
  const int width = window_->width(), height = window_->height();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot write " + path;
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  const bool ok = EncodePng(file, pixels.data(), width, height, row.data());
  if (std::fclose(file) != 0 || !ok) {
    *error = "cannot encode " + path;
    return false;
  }
  return true;
}

#endif
