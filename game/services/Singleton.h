#pragma once
// A lazily made plain singleton: the first call to Instance() builds T with its parameterless
// constructor; it lives until the program ends. For plain classes, not scene components.
namespace rb::game {

template <class T>
class Singleton {
public:
    Singleton() = delete;

    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace rb::game
