// Never-deleted service accessor: the object is made with new on first use and lives to the end.
#pragma once

template <class T>
class Singleton {
public:
    static T* GetInstance()
    {
        static T* instance = new T();
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};
