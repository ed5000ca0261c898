#pragma once
// Rejects cycles whose walls cross each other.

class Room;

class RoomValidate {
public:
    static bool roomIsValid(Room* room);
};
