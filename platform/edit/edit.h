// The edit control's entry point for the boot piece: registers the window class "edit".
#pragma once

namespace plat {
void edit_register_class();
}
