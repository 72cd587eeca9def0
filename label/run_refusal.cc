#include "label/run_refusal.h"

#include "label/label_run.h"

void say_printing_into(TextOutput& messages, const char* label_name, const char* data_name) {
  messages.put(" Cannot print into the label file ");
  messages.put(label_name);
  if (data_name != nullptr) {
    messages.put(" or the data file ");
    messages.put(data_name);
  }
  messages.put("\n");
}

bool LabelRun::log_refusal(ByteSink& log_file, const LabelSettings& settings, const Plan& plan,
                           const char* unopened, const char* reason) {
  // The log holds the file names as they were given, not passed through a
  // code page: nothing was read to convert.
  log_output_.attach(log_file);
  log_.log_parameters(settings);
  if (unopened != nullptr) {
    log_.log_cannot_open(unopened, reason);
  } else {
    log_.log_printing_into(plan.label_name, plan.data_name);
  }
  log_.log_labels_printed(0);
  log_output_.finish();
  return false;
}
