#pragma once
// A static field of a class whose value lives in the running engine's
// service `Service` (see Engine::service): it reads and assigns like a plain
// static (`AudioListener::volume = 0.5f;`, `float& v = AudioListener::volume;`)
// and a new engine starts with the field's default again.

#include "platform/engine/engine.h"

namespace engine::detail {

template <class Service, class T, T Service::*Field>
class ServiceField {
  public:
    operator T&() const { return service<Service>().*Field; }
    const ServiceField& operator=(T value) const {
        service<Service>().*Field = value;
        return *this;
    }
};

}  // namespace engine::detail
