#include "toolkit/dispatcher.h"

namespace Velmora {

Ref<Dispatcher> Dispatcher::Instance;

}  // namespace Velmora
