#pragma once
// One pattern for every replaceable hook: how the program meets its machine
// (computer name, clock, documents folder, pause), its user (message boxes,
// dialogs, menus) and its shared folder, so that a test can stand in for
// them. Which seams there are, and why each stays: src/README.md.
//
// A seam holds one value; empty (a default-constructed value) means the
// program's own behaviour. An installer puts a value in for its lifetime and
// puts the previous one back when it goes, so installers nest and a test
// that fails half-way leaves nothing behind:
//
//   using ClockSeam = platform::Seam<struct ClockTag, std::function<QDateTime()>>;
//
//   platform::ClockSeam::Installer noon([] { return kNoon; });   // a test
//   if (const auto &clock = platform::ClockSeam::current()) ...   // the code
//
// Installers must end in the reverse order of their start (scopes do that).

#include <utility>

namespace platform {

template <class Tag, class T>
class Seam
{
public:
    using Value = T;

    static const T &current() { return slot(); }

    class [[nodiscard]] Installer
    {
    public:
        explicit Installer(T value) : m_previous(std::exchange(slot(), std::move(value))) {}
        Installer(Installer &&other) noexcept
            : m_previous(std::move(other.m_previous)), m_active(std::exchange(other.m_active, false))
        {
        }
        ~Installer()
        {
            if (m_active)
                slot() = std::move(m_previous);
        }
        Installer(const Installer &) = delete;
        Installer &operator=(const Installer &) = delete;
        Installer &operator=(Installer &&) = delete;

        // The value this installer replaced.
        const T &previous() const { return m_previous; }

    private:
        T m_previous;
        bool m_active = true;
    };

private:
    static T &slot()
    {
        static T value{};
        return value;
    }
};

} // namespace platform
