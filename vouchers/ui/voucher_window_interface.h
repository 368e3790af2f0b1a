#pragma once
// What both voucher windows offer the main window and one another's callers: the mode, the
// opening in a mode with its caption, the one instance, and the voucher check that the first
// activation after a load offers. Window is the window class (frmNewTositteet, frmTositteet).

#include "platform/widgets/window_registry.h"
#include "vouchers/journal/report_modes.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"

#include <utility>

namespace kontava {

template <class Window> class VoucherWindowInterface : public VoucherWindowFlags {
public:
    using Mode = ReportMode;
    using VoucherCheck = VoucherCheckHooks;

    // The one instance of the program (created on first use, not yet loaded).
    static Window& Instance() { return WindowRegistry::instance<Window>(); }
    // How the main window opens the window: the four mode flags and the caption; the window loads
    // when it is not loaded, and is shown and brought forward.
    static Window& Open(Mode mode) {
        Window& window = Instance();
        const VoucherWindowFlags flags = VoucherWindowFlags::of(mode);
        window.OpenInMode(flags.bAvausvienti, flags.bAvaustosite, flags.bPaatosvienti, flags.bPaatostosite,
                          Caption(mode));
        return window;
    }
    static QString Caption(Mode mode) { return VoucherWindowCaption(mode); }

    // The check behind the first activation's question and the menu item: the program's until
    // another is set; an empty one asks nothing and disables the item.
    static void SetVoucherCheck(VoucherCheck check) {
        Check() = std::move(check);
        if (Window* open = WindowRegistry::find<Window>()) {
            open->VoucherCheckChanged();
        }
    }

    // A voucher check is offered at the next activation.
    bool bTositteidenKaynnistysTarkistus = false;

protected:
    static VoucherCheck& Check() {
        static VoucherCheck check = ProgramVoucherCheck();
        return check;
    }
};

} // namespace kontava
