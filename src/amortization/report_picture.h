// Report output of a picture template: the template with its numeric fields filled
// by the values in order (see console/picture.h for the formatter's rules).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvale {

std::string ReportPicture(std::string_view tmpl, const std::vector<double>& values);

}  // namespace morvale
