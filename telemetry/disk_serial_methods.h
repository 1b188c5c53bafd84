// The four ways the launcher asks storage devices for serial numbers, over a device seam.
// Each reader appends to the list while it has room.
#pragma once

#include "telemetry/disk_device_io.h"
#include "telemetry/disk_serial_list.h"

// IDENTIFY through the disk driver's SMART interface; true when it added an entry.
bool ReadSerialsSmart(DiskSerialList& list, CDiskDeviceIo& io);
// IDENTIFY through a SCSI miniport; true when it added an entry.
bool ReadSerialsScsi(DiskSerialList& list, CDiskDeviceIo& io);
// The storage-class device property, then the media serial number; true when it added one.
bool ReadSerialsStorage(DiskSerialList& list, CDiskDeviceIo& io);
// The legacy IDE device of older, non-NT systems; true when the device could be opened.
bool ReadSerialsVxd(DiskSerialList& list, CDiskDeviceIo& io);

// Runs the methods in the platform's order: on NT each only when the earlier ones found
// nothing, elsewhere the legacy device up to ten times.
void CollectDiskSerials(DiskSerialList& list, CDiskDeviceIo& io);
