#pragma once

namespace Velmora {

// Marks static fields that the module host sets to a module type's singleton. A module type lists them:
//   static Ref<FirebaseAnalytics> _instance;
//   using ModuleInstanceFields = ModuleInstanceAttribute<&FirebaseAnalytics::_instance>;
template <auto... Fields>
struct ModuleInstanceAttribute {};

}  // namespace Velmora
