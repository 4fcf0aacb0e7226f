/*
 * Turns one HostInfo into two forms: named fields for machine-readable reports and labelled lines
 * of text for people. Each form has a short version with the build facts and a long one that
 * starts from the short one, so a change to the short version shows in both reports. The field
 * form hands optional values on to the field helpers, while the line form puts a missing value
 * into words itself.
 */
#include "suite/report/host_fields.hpp"

#include "suite/base/number_text.hpp"

namespace kluven::suite {

std::vector<Field> BuildFields(const HostInfo& h, const std::string& group) {
  return {TextField("processor", h.processor, group),  TextField("compiler", h.compiler, group),
          TextField("build_type", h.buildType, group), TextField("build_flags", h.buildFlags, group),
          TextField("c_library", h.cLibrary, group),   TextField("date_utc", h.dateUtc, group)};
}

std::vector<Field> HostFields(const HostInfo& h, const std::string& group) {
  std::vector<Field> fields = BuildFields(h, group);
  fields.insert(fields.end(),
                {TextField("name", h.hostName, group), TextField("kernel", h.kernel, group),
                 IntegerField("online_processors", h.onlineProcessors, group), TextField("affinity", h.affinity, group),
                 IntegerField("affinity_count", h.affinityCount, group),
                 OptionalTextField("governor", h.governor, group), NumberField("mhz", h.megahertz, group),
                 NumberField("load_1min", h.load1, group), NumberField("load_5min", h.load5, group),
                 NumberField("load_15min", h.load15, group), BooleanField("hypervisor", h.hypervisor, group)});
  return fields;
}

// HostLines inserts after the first line, so processor must stay first. The Markdown report looks
// for the label "build" to set the flags as code.
LabelledLines BuildLines(const HostInfo& h) {
  return {{"processor", h.processor},
          {"compiler", h.compiler},
          {"build", h.buildType + ", flags " + h.buildFlags},
          {"C library", h.cLibrary},
          {"date", h.dateUtc}};
}

LabelledLines HostLines(const HostInfo& h) {
  std::string frequency = h.governor ? "governor " + *h.governor : "governor unknown (not readable)";
  frequency += h.megahertz ? Printed(", %.0f MHz", *h.megahertz) : ", MHz not readable";
  // load1 stands for all three: load5 and load15 are read whenever it is set, so they must be
  // filled together.
  const std::string load =
      h.load1 ? Printed("%.2f", *h.load1) + " " + Printed("%.2f", *h.load5) + " " + Printed("%.2f", *h.load15)
              : "not readable";
  // The optional holds a bool, so it takes two tests: set and false means no, unset means cannot
  // tell.
  const std::string hypervisor = h.hypervisor ? (*h.hypervisor ? "yes" : "no") : "cannot tell";
  LabelledLines lines = BuildLines(h);
  lines.insert(lines.begin() + 1,
               {{"processors", std::to_string(h.onlineProcessors) + " online, this process on " + h.affinity},
                {"frequency", frequency},
                {"load", load},
                {"system", h.kernel + ", host " + h.hostName + ", hypervisor " + hypervisor}});
  return lines;
}

}  // namespace kluven::suite
