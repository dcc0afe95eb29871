<!DOCTYPE html>
<html>
<body>
<?php
/**
 * Lists the users.
 */
declare(strict_types=1);

#[Route('/users')]
function listUsers(array $users, int $limit = 0x10): string {
    // each user is a row
    $rows = '';
    foreach ($users as $i => $user) {
        if ($i >= $limit) break; # enough
        $rows .= "<li>{$user->name}</li>\n";
    }
    /* the rows
       joined */
    return $rows ?? '';
}
$text = <<<EOT
    Users: {$count}
    EOT;
$raw = <<<'RAW'
    no $interpolation here
    RAW;
?>
<ul><?= listUsers($all, 1_000) ?></ul>
<style>p { color: red; }</style>
</body>
</html>
