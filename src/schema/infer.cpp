/*
 * Folds a JSON sample into a node tree, checks the root's kind and finishes the model from it,
 * stopping at the first error.
 */
#include <string_view>

#include "schema/fold.h"
#include "schema/model.h"

namespace tarnwick::schema {

Result<Schema> Infer(std::string_view sample, std::string_view rootName, const InferOptions& options,
                     const CancelFlag* cancel) {
    if (isBlank(sample)) return Error(ErrorKind::Parse, "JSON input is empty");

    FoldNode* root = nullptr;
    Folder folder(options, cancel);
    Result<void> folded = folder.fold(sample, Target{&root, false});
    if (!folded) return folded.error();
    // A cancel seen after a successful fold wins over any root kind error.
    if (isCancelled(cancel)) return Error::cancellation();
    if (auto err = validateRootKind(root)) return *err;
    return finishModel(root, folder.tree(), rootName, options, cancel);
}

}  // namespace tarnwick::schema
