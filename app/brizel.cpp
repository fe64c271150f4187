/*
 * Creates the fan's other windows on first use; only the start-up form is built at once, in the
 * constructor.
 */
#include "app/brizel.h"

#include "app/frm_menu.h"
#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_rimo.h"

namespace brizel::app {

Brizel::Brizel(platform::Platform& platform_in)
    : platform(platform_in), frm_menu_(std::make_unique<FrmMenu>(*this)) {}

// Defaulted here, where the window types are complete, as the unique_ptr members need in order to
// delete them.
Brizel::~Brizel() = default;

ui::FrmBrizel& Brizel::frmBrizel() {
  if (!frm_brizel_) frm_brizel_ = std::make_unique<ui::FrmBrizel>(*this);
  return *frm_brizel_;
}

ui::FrmBase& Brizel::frmBase() {
  if (!frm_base_) frm_base_ = std::make_unique<ui::FrmBase>(*this);
  return *frm_base_;
}

ui::FrmRimo& Brizel::frmRimo() {
  if (!frm_rimo_) frm_rimo_ = std::make_unique<ui::FrmRimo>(*this);
  return *frm_rimo_;
}

void Brizel::UnloadRimo() {
  if (!frm_rimo_) return;
  // The handler runs before the pointer is cleared, so RimoLoaded() still answers true during it.
  frm_rimo_->Unload();
  frm_rimo_.reset();
}

}  // namespace brizel::app
