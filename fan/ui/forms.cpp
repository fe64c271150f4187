/*
 * Creates the start-up form at once and each window on first request, so merely asking for a
 * window builds it.
 */
#include "ui/forms.h"

#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"
#include "ui/frm_rimo.h"

namespace brizel::ui {

Forms::Forms(platform::Platform& platform_in)
    : app::Brizel(platform_in), frm_menu_(std::make_unique<FrmMenu>(*this)) {}

// Defined here because the unique_ptr members need the complete form classes, which the header
// only declares.
Forms::~Forms() = default;

FrmBrizel& Forms::frmBrizel() {
  if (!frm_brizel_) frm_brizel_ = std::make_unique<FrmBrizel>(*this);
  return *frm_brizel_;
}

FrmBase& Forms::frmBase() {
  if (!frm_base_) frm_base_ = std::make_unique<FrmBase>(*this);
  return *frm_base_;
}

FrmRimo& Forms::frmRimo() {
  if (!frm_rimo_) frm_rimo_ = std::make_unique<FrmRimo>(*this);
  return *frm_rimo_;
}

void Forms::UnloadRimo() {
  if (!frm_rimo_) return;
  frm_rimo_->Unload();
  frm_rimo_.reset();
}

platform::Window& Forms::HeadWindow() { return frmBrizel().window(); }

}  // namespace brizel::ui
