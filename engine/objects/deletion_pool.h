// Deleted objects wait here, so that no code further up the machine stack is left holding a dead one.
//
// Deleting has two steps. VxObject::deleteObject takes the object from its owner and sets it aside, from where undo
// can still take it back; VxObject::scheduleDeletion then queues it in a pool. Every wait that dispatches events opens
// a pool, and an object is destroyed only once control is back at the level where it was made, and it is not pinned.

#pragma once

#include <cstdint>
#include <memory>

class VxObject;

void VxDeletionPoolInitialize();
// Destroys every object that is queued or set aside.
void VxDeletionPoolFinalize();

void VxDeletionPoolPush(bool really = true);
void VxDeletionPoolPop(bool really = true);
void VxDeletionPoolDrain();

// Names the current pool. Pools made later have greater numbers.
uint64_t VxDeletionPoolGetCurrent();

void VxDeletionPoolQueue(std::unique_ptr<VxObject> object);

// Keeps an object that is in no owner's list until it is taken back or scheduled for deletion.
void VxObjectSetAside(std::unique_ptr<VxObject> object);
// Null when the object is not set aside.
std::unique_ptr<VxObject> VxObjectTakeBackAny(VxObject& object);

template<typename Object>
std::unique_ptr<Object> VxObjectTakeBack(Object& object)
{
    return std::unique_ptr<Object>(static_cast<Object*>(VxObjectTakeBackAny(object).release()));
}

// The owner is being destroyed: waiting objects that came from it are left without one.
void VxDeletionPoolForgetOwner(const VxObject& owner);
