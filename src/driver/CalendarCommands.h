// Driver commands of the daily calendar: opening it, and recording the
// grades won on a date as daily play saves them.
#pragma once

namespace driver {

class Driver;

void registerCalendarCommands(Driver &drv);

}  // namespace driver
