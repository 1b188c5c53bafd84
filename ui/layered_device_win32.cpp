#include "ui/layered_device.h"

// The window is drawn at its own DPI: its logical picture is already its device picture.
void PrefetchLayeredDeviceArt(int) {}
void AddLayeredDevicePicture(HWND, HBITMAP, int, SIZE) {}
