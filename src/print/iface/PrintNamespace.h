#pragma once
// The print library's classes are declared in vemo::print2::iface and named vemo::print2::X.
namespace vemo::print2 {
namespace iface {}
using namespace iface;
}  // namespace vemo::print2
